#pragma once
// What a strip page reports its taps to (the strip).
class UrLImageButtonDelegate {
public:
    virtual ~UrLImageButtonDelegate() = default;
    virtual void click(int pageIndex) = 0;
};
