#pragma once
// InputField: a one-line text field. A tap focuses it (its Button makes it the selected object;
// it stays focused while it is); while focused it asks the platform for text input, so a phone
// shows its keyboard and an input method can compose, and it takes the frame's typed text and
// backspaces. Each character passes the content filter and the field holds at most
// characterLimit characters. The value is the text of the node `textComponent`, which is how
// other code reads it ("InputField/Text"); `placeholder` shows while the value is empty and the
// field not composing, and `caret` (an image) blinks after the text while focused.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handles.h"

namespace engine::ui {

class InputField : public Component {
public:
    enum class ContentType { Standard, IntegerNumber };
    static constexpr float kBlinkSeconds = 0.53f;

    NodeRef textComponent;
    NodeRef placeholder;
    NodeRef caret;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: no limit

    // The committed value (without what an input method is still composing).
    const std::string& text() const { return text_; }
    // Sets the value as far as the filter and the limit let it through.
    void setText(const std::string& text);
    const std::string& composition() const { return composition_; }
    bool isFocused() const { return focused_; }

    void onCreate() override;
    void onUpdate() override;
    void onDisable() override;

private:
    // Appends what of `typed` passes the filter and fits the limit.
    void append(const std::string& typed);
    void backspace();
    void setFocused(bool on);
    void show();
    void placeCaret();

    std::string text_;
    std::string composition_;
    bool focused_ = false;
    float blink_ = 0;
};

}  // namespace engine::ui
