#pragma once
// A callback that reaches an object only while it still exists: the weak hold that screens and
// views give the blocks they hand to buttons, timers and queues.
//   button->addAction(ui::TouchUpInside, ifAlive(selfAs<Screen>(), &Screen::keyBoardResign));
//   animate(..., ifAlive(selfAs<Screen>(), [](Screen& s, bool) { s.stopLoadingComplete(); }));
// The callback takes exactly the arguments the member (or function) takes after the object, so
// that an overloaded receiver (an action with or without its sender) sees one signature.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

template <typename T, typename Fn>
auto ifAlive(std::weak_ptr<T> weak, Fn fn) {
    return [weak = std::move(weak), fn = std::move(fn)](auto&&... args)
               requires std::is_invocable_v<Fn&, T&, decltype(args)...>
    {
        if (auto self = weak.lock()) std::invoke(fn, *self, std::forward<decltype(args)>(args)...);
    };
}

template <typename T, typename Fn>
auto ifAlive(const std::shared_ptr<T>& self, Fn fn) {
    return ifAlive(std::weak_ptr<T>(self), std::move(fn));
}
