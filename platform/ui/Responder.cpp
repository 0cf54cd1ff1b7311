/*
 * Passes touches up the chain of next responders until one handles them or the chain ends, and
 * keeps the single first responder in a global. A change of first responder first asks the current
 * one to resign, and a refusal leaves everything as it was.
 */
#include "platform/ui/Responder.h"

namespace ui {

namespace {
// Weak, so being first responder keeps nothing alive; a destroyed one reads as none.
std::weak_ptr<Responder> g_first;
bool g_handingOver = false;
} // namespace

Responder::~Responder() = default;

void Responder::touchesBegan(const Touches& t) {
    if (auto n = nextResponder()) n->touchesBegan(t);
}
void Responder::touchesMoved(const Touches& t) {
    if (auto n = nextResponder()) n->touchesMoved(t);
}
void Responder::touchesEnded(const Touches& t) {
    if (auto n = nextResponder()) n->touchesEnded(t);
}
void Responder::touchesCancelled(const Touches& t) {
    if (auto n = nextResponder()) n->touchesCancelled(t);
}

bool Responder::isFirstResponder() const { return g_first.lock().get() == this; }

std::shared_ptr<Responder> Responder::firstResponder() { return g_first.lock(); }

bool Responder::isHandingOver() { return g_handingOver; }

void Responder::resetFirstResponder() {
    g_first.reset();
    g_handingOver = false;
}

bool Responder::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (auto current = g_first.lock()) {
        // Raised just around the resign call, so its hooks can tell a handover from a plain
        // resignation.
        g_handingOver = true;
        bool resigned = current->resignFirstResponder();
        g_handingOver = false;
        if (!resigned) return false;
    }
    g_first = weak_from_this();
    didBecomeFirstResponder();
    return true;
}

bool Responder::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (!canResignFirstResponder()) return false;
    // Cleared before the hook, which therefore already sees isFirstResponder() as false.
    g_first.reset();
    didResignFirstResponder();
    return true;
}

void Responder::forceResign() {
    if (!isFirstResponder()) return;
    g_first.reset();
    didResignFirstResponder();
}

} // namespace ui
