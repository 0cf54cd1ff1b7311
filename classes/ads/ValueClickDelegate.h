#pragma once
// A screen hosting the advertisement strip: told which page was tapped.
class ValueClickDelegate {
public:
    virtual ~ValueClickDelegate() = default;
    virtual void buttonClick(int pageIndex) = 0;
};
