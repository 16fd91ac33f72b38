#pragma once

class DigitalEdit;

// What a digit field with its on-screen keypad tells about an editing session: the keypad
// opened, the text changed, the return key, the keypad closed (in that order at closing: return,
// then end). The block actors implement it for a number box inside a block.
class DigitalEditDelegate {
public:
    DigitalEditDelegate() = default;
    DigitalEditDelegate(const DigitalEditDelegate&) = delete;
    DigitalEditDelegate& operator=(const DigitalEditDelegate&) = delete;
    virtual ~DigitalEditDelegate() = default;

    virtual void DigitalEditEditingDidBegin(DigitalEdit* /*edit*/) {}
    virtual void DigitalEditEditingDidEnd(DigitalEdit* /*edit*/) {}
    virtual void DigitalEditTextChanged(DigitalEdit* /*edit*/) {}
    virtual void DigitalEditReturn(DigitalEdit* edit) = 0;
    // The field this delegate serves; not owned.
    virtual DigitalEdit* getDelegate() const { return delegate; }
    virtual void setDelegate(DigitalEdit* edit) { delegate = edit; }

protected:
    DigitalEdit* delegate = nullptr;
};
