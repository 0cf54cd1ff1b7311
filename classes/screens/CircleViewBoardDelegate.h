#pragma once
// Told, on the main thread, of every tap on the floating board's centre button, before the
// board opens or closes its ring.
class CircleViewBoardDelegate {
public:
    virtual ~CircleViewBoardDelegate() = default;
    virtual void centerViewClicked() = 0;
};
