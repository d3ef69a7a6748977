// The text field: focus by tap, typed text through the filter and the length limit, backspace by
// code point, an input method's composition, the placeholder and the blinking caret, and the value
// readable through the field's "Text" node.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

using testing::UiScene;

// Builds a field the way a scene would: a panel with a Button, three children for value,
// placeholder and caret, and an InputField that reaches them through NodeRefs. One frame runs
// before each test so that the field has updated once.
class TextField : public ::testing::Test {
protected:
    TextField() {
        Node& fieldNode = ui.panel("InputField", {0, 0}, {400, 110});
        fieldNode.addComponent<Button>();
        // The return type is spelled out because a deduced one would drop the reference and return
        // a Node by value.
        const auto child = [&](const char* name, Vec2 size) -> Node& {
            Node& n = ui.scene.createNode(name, &fieldNode);
            n.addComponent<UiRect>().setSizeDelta(size);
            return n;
        };
        Node& value = child("Text", {340, 90});
        value.addComponent<Text>().setAlignment({HorizontalAlign::Left, VerticalAlign::Middle});
        child("Placeholder", {340, 90}).addComponent<Text>().setText("输入关卡");
        Node& caretNode = child("Caret", {5, 58});
        caretNode.addComponent<Image>();
        field = &fieldNode.addComponent<InputField>();
        field->textComponent = NodeRef(&value);
        field->placeholder = NodeRef(fieldNode.find("Placeholder"));
        field->caret = NodeRef(&caretNode);
        ui.frames(1);
    }

    // Press and release each get a frame of their own, so the field sees a full click at its
    // centre.
    void tapField() {
        ui.input.press(ui.ui.scaler().toScreen({540, 960}));
        ui.frames(1);
        ui.input.release();
        ui.frames(1);
    }
    // What the Text node displays, which differs from the field's own text while an input method
    // is composing.
    std::string shown() { return field->textComponent->getComponent<Text>()->text(); }
    bool placeholderShown() { return field->placeholder->activeSelf(); }

    UiScene ui;
    InputField* field = nullptr;
};

TEST_F(TextField, ATapFocusesItAndTypingFillsItsText) {
    // Text typed without focus is dropped, not saved up: after the tap below the value becomes 37,
    // not 537.
    ui.input.typeText("5");
    ui.frames(1);
    EXPECT_EQ(field->text(), "") << "an unfocused field takes nothing";
    EXPECT_FALSE(ui.input.textInputWanted());
    EXPECT_TRUE(placeholderShown());

    tapField();
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(ui.input.textInputWanted()) << "the platform is asked for its keyboard";
    EXPECT_TRUE(field->caret->activeSelf());
    // Measured while the field is empty, as the starting point for the caret check below.
    const float emptyCaret = field->caret->localPosition().x;
    ui.input.typeText("3");
    ui.input.typeText("7");
    ui.frames(1);
    EXPECT_EQ(field->text(), "37");
    EXPECT_EQ(shown(), "37") << "the value is the Text node's text";
    EXPECT_FALSE(placeholderShown());
    EXPECT_GT(field->caret->localPosition().x, emptyCaret + 20) << "the caret follows the text";

    // One blink interval counted in frames at 60 a second, plus two to make up for the rounding
    // down.
    ui.frames(static_cast<int>(InputField::kBlinkSeconds * 60) + 2);
    EXPECT_FALSE(field->caret->activeSelf()) << "the caret blinks";

    // Focus follows the UI's selection, so clearing it ends the editing, takes back the keyboard
    // request and hides the caret, without touching the value.
    ui.ui.setSelected(nullptr);
    ui.frames(1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(ui.input.textInputWanted());
    EXPECT_FALSE(field->caret->activeSelf());
    EXPECT_EQ(shown(), "37") << "the value stays";
}

struct FilterCase {
    const char* name;
    InputField::ContentType type;
    // 0 means no limit.
    int limit;
    // Each entry is sent in a frame of its own.
    std::vector<const char*> typed;  // "\b" is a backspace
    const char* value;
};

TEST_F(TextField, TheFilterTheLimitAndBackspaceShapeTheValue) {
    using Type = InputField::ContentType;
    // The filter works on single characters, so a mixed string loses only the unwanted ones: 1a2
    // leaves 12. With a limit of 2, 12 is full, the backspace leaves 1 and the 9 fits again. A
    // Chinese character is three bytes in UTF-8, and one backspace has to take all of them.
    const FilterCase cases[] = {
        {"digits only", Type::IntegerNumber, 0, {"1a2", "三", "3"}, "123"},
        {"a minus only in front", Type::IntegerNumber, 0, {"-4", "-", "2"}, "-42"},
        {"the limit", Type::IntegerNumber, 3, {"12345"}, "123"},
        {"room again after a backspace", Type::IntegerNumber, 2, {"12", "\b", "9"}, "19"},
        {"backspace takes a whole character", Type::Standard, 0, {"关卡", "\b"}, "关"},
        {"backspace on empty", Type::Standard, 0, {"\b", "a"}, "a"},
        {"no line breaks", Type::Standard, 0, {"a\nb\t"}, "ab"},
    };
    // One tap serves all the cases: setting the text from code does not take the focus away.
    tapField();
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        field->contentType = c.type;
        field->characterLimit = c.limit;
        // Clears what the previous case left, after the new filter and limit are in place.
        field->setText("");
        for (const char* typed : c.typed) {
            if (std::string(typed) == "\b") {
                ui.input.pressKey("backspace");
            } else {
                ui.input.typeText(typed);
            }
            ui.frames(1);
            // Released after every entry, so that the key is not still down when the next one is
            // sent.
            ui.input.releaseKey("backspace");
        }
        ui.frames(1);
        EXPECT_EQ(field->text(), c.value);
    }
}

TEST_F(TextField, AnInputMethodsCompositionShowsUntilItIsCommitted) {
    tapField();
    ui.input.typeText("关");
    ui.input.compose("k");
    ui.frames(1);
    // Each call replaces the composition instead of adding to it, so the field shows ka and not
    // kka after the committed text.
    ui.input.compose("ka");
    ui.frames(1);
    EXPECT_EQ(field->text(), "关");
    EXPECT_EQ(shown(), "关ka") << "the composition shows after the text";
    // The key must not reach the committed text here; otherwise the first character would be lost.
    ui.input.pressKey("backspace");
    ui.frames(1);
    EXPECT_EQ(field->text(), "关") << "the input method takes the backspace while composing";
    // Typed text ends the composition: ka disappears from the display and the new character joins
    // the value.
    ui.input.typeText("卡");
    ui.frames(1);
    EXPECT_EQ(field->text(), "关卡");
    EXPECT_EQ(shown(), "关卡");
}

}  // namespace
}  // namespace engine::ui
