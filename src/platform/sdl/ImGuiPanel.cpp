#include "platform/sdl/ImGuiPanel.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>  // the item being edited or held, to follow and move the focus; key repeat

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "platform/Clock.h"
#include "platform/Panel.h"
#include "platform/sdl/ImGuiRenderer.h"
#include "platform/sdl/ImGuiVersion.h"

namespace platform {

namespace {

// What the edit box's callback needs to hand a program-set text to the widget being edited.
struct EditCallbackData {
    const std::string* text;
    bool replace;
};

int ReplaceWhenProgramChanged(ImGuiInputTextCallbackData* data)
{
    auto* d = static_cast<EditCallbackData*>(data->UserData);
    if (d->replace) {
        data->DeleteChars(0, data->BufTextLen);
        data->InsertChars(0, d->text->c_str());
        d->replace = false;
    }
    return 0;
}

bool IsModifier(int scancode)
{
    switch (scancode) {
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI: case SDL_SCANCODE_RGUI:
        return true;
    default:
        return false;
    }
}

// Dots a pixel apart, as the system marks the control that has the keyboard focus.
void DrawFocusFrame(ImDrawList* draw, ImVec2 a, ImVec2 b)
{
    const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
    for (float x = a.x; x < b.x; x += 2) {
        draw->AddRectFilled(ImVec2(x, a.y), ImVec2(x + 1, a.y + 1), colour);
        draw->AddRectFilled(ImVec2(x, b.y - 1), ImVec2(x + 1, b.y), colour);
    }
    for (float y = a.y; y < b.y; y += 2) {
        draw->AddRectFilled(ImVec2(a.x, y), ImVec2(a.x + 1, y + 1), colour);
        draw->AddRectFilled(ImVec2(b.x - 1, y), ImVec2(b.x, y + 1), colour);
    }
}

ImFont* smallFont = nullptr;

// The font is wider than the panel's captions were laid out for: a caption that does not fit
// its room takes the smaller face, squeezed further if need be. Undone by EndFit.
void FitFontTo(const std::string& text, float room)
{
    imguiversion::PushFont(nullptr);
    if (room <= 0 || ImGui::CalcTextSize(text.c_str()).x <= room)
        return;
    ImGui::PopFont();
    imguiversion::PushFont(smallFont);
    const float width = ImGui::CalcTextSize(text.c_str()).x;
    if (width > room)
        ImGui::SetWindowFontScale(room / width);
}

void EndFit()
{
    ImGui::SetWindowFontScale(1.0f);
    ImGui::PopFont();
}

void ClassicLook()
{
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = ImVec2(0, 0);
    style.WindowRounding = 0;
    style.WindowBorderSize = 0;
    style.FramePadding = ImVec2(4, 4);  // 21-pixel boxes and lists with the 13-pixel font
    style.FrameBorderSize = 1;
    style.FrameRounding = 0;
    style.PopupBorderSize = 1;
    ImVec4* c = style.Colors;
    const ImVec4 face(PanelFace.red / 255.0f, PanelFace.green / 255.0f, PanelFace.blue / 255.0f, 1.0f);
    c[ImGuiCol_WindowBg] = face;
    c[ImGuiCol_Button] = face;
    c[ImGuiCol_ButtonHovered] = ImVec4(0.88f, 0.87f, 0.85f, 1.0f);
    c[ImGuiCol_ButtonActive] = ImVec4(0.70f, 0.69f, 0.66f, 1.0f);
    c[ImGuiCol_FrameBg] = ImVec4(1, 1, 1, 1);
    c[ImGuiCol_Border] = ImVec4(0.45f, 0.45f, 0.42f, 1.0f);
}

}  // namespace

ImGuiPanel::ImGuiPanel(SDL_Window* window)
{
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing is written beside the program
    io.Fonts->AddFontDefault();
    ImFontConfig small;
    small.SizePixels = 11;
    small.OversampleH = 3;
    small.PixelSnapH = false;
    smallFont = io.Fonts->AddFontDefault(&small);
    ClassicLook();
    imguiversion::StartSdlBackend(window);
    imguiversion::SetUpInput();
}

ImGuiPanel::~ImGuiPanel()
{
    DropRenderer();
    imguiversion::StopSdlBackend();
    ImGui::DestroyContext();
}

bool ImGuiPanel::ProcessEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // The toolkit repeats a held key itself.
        if (event.key.repeat == 0 && event.key.keysym.scancode >= 0 &&
            event.key.keysym.scancode < static_cast<int>(keys_.size()))
            input_.push_back({Input::Kind::Key, event.key.keysym.scancode, event.type == SDL_KEYDOWN});
        return false;
    case SDL_TEXTINPUT:
        input_.push_back({Input::Kind::Text, 0, false, 0, 0, event.text.text});
        return false;
    case SDL_MOUSEMOTION: {
        const Input move(Input::Kind::Move, 0, false, static_cast<float>(event.motion.x),
                         static_cast<float>(event.motion.y));
        // Only where the mouse was at a change of a button matters: moves in between fold.
        if (!input_.empty() && input_.back().kind == Input::Kind::Move)
            input_.back() = move;
        else
            input_.push_back(move);
        return false;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int b = event.button.button == SDL_BUTTON_LEFT     ? 0
                      : event.button.button == SDL_BUTTON_RIGHT  ? 1
                      : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                 : -1;
        if (b < 0)
            return false;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        const float x = static_cast<float>(event.button.x), y = static_cast<float>(event.button.y);
        input_.push_back({Input::Kind::Button, b, down, x, y});
        if (!down) {
            const bool taken = heldByPanel_[b];
            heldByPanel_[b] = false;
            return taken;
        }
        // A click beside an open list only closes it.
        const bool overPanel = event.button.x >= panelLeft_ && event.button.x < panelRight_ &&
                               event.button.y >= panelTop_ && event.button.y < panelBottom_;
        const bool listOpen = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
        const bool panelHeld = heldByPanel_[0] || heldByPanel_[1] || heldByPanel_[2];
        heldByPanel_[b] = overPanel || listOpen || panelHeld;
        return heldByPanel_[b];
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE)
            input_.push_back({Input::Kind::Move, 0, false, -FLT_MAX, -FLT_MAX});
        // A release that another window took must not leave the board's clicks with the panel.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            heldByPanel_ = {};
        imguiversion::SdlBackendEvent(event);
        return false;
    default:
        imguiversion::SdlBackendEvent(event);
        return false;
    }
}

void ImGuiPanel::FeedInput(bool holdTyping)
{
    ImGuiIO& io = ImGui::GetIO();
    // A frame takes the queued input in order until an item that must wait for the next one:
    // a second change of the same key or button; a modifier's change after another key's press
    // (the toolkit sees one modifier state a frame: Ctrl+A with Ctrl let go in the same frame
    // would be a plain A); typing after a key press (the toolkit reads the typed characters
    // before the keys); and keyboard and button changes never share a frame, nor does a move
    // follow a button's change, so each click lands where it was made.
    std::array<bool, 512> keyChanged{};
    std::array<bool, 3> buttonChanged{};
    tabWentDown_ = false;
    bool keyPressed = false, chordKeyPressed = false, typed = false, clicked = false;
    while (!input_.empty()) {
        Input& in = input_.front();
        if (in.kind == Input::Kind::Key) {
            const bool modifier = IsModifier(in.code);
            if (keyChanged[in.code] || (in.down && (clicked || holdTyping)) || (modifier && chordKeyPressed))
                break;
            keyChanged[in.code] = true;
            keys_[in.code] = in.down;
            tabWentDown_ = tabWentDown_ || (in.code == SDL_SCANCODE_TAB && in.down);
            keyPressed = keyPressed || in.down;
            chordKeyPressed = chordKeyPressed || (in.down && !modifier);
        } else if (in.kind == Input::Kind::Button) {
            if (buttonChanged[in.code] || keyPressed || typed)
                break;
            buttonChanged[in.code] = true;
            clicked = true;
            buttons_[in.code] = in.down;
            mouseX_ = in.x;
            mouseY_ = in.y;
        } else if (in.kind == Input::Kind::Move) {
            if (clicked)
                break;
            mouseX_ = in.x;
            mouseY_ = in.y;
        } else {
            if (keyPressed || clicked || holdTyping)
                break;
            typed = true;
            io.AddInputCharactersUTF8(in.text.c_str());
        }
        input_.pop_front();
    }
    imguiversion::InputState now;
    now.keys = keys_;
    // Tab is the panel's own (FocusKeys): the toolkit's tabbing would pass the buttons and lists.
    now.keys[SDL_SCANCODE_TAB] = false;
    now.buttons = buttons_;
    now.x = mouseX_;
    now.y = mouseY_;
    imguiversion::HandInput(now, handed_);
    handed_ = now;
}

bool ImGuiPanel::TabPressed()
{
    // Pressed, and held, repeated at the toolkit's rate, as the toolkit's own keys are.
    const ImGuiIO& io = ImGui::GetIO();
    if (!keys_[SDL_SCANCODE_TAB] || tabWentDown_) {
        tabHeldFor_ = 0;
        return tabWentDown_;
    }
    const float before = tabHeldFor_;
    tabHeldFor_ += io.DeltaTime;
    return ImGui::CalcTypematicRepeatAmount(before, tabHeldFor_, io.KeyRepeatDelay, io.KeyRepeatRate) > 0;
}

void ImGuiPanel::FocusKeys(const std::vector<Control*>& order)
{
    if (TabPressed())
        MoveFocus(order, keys_[SDL_SCANCODE_LSHIFT] || keys_[SDL_SCANCODE_RSHIFT] ? -1 : 1);
    if (!focus_ || !focus_->enabled)
        return;
    if (focus_->kind == Control::Kind::Button &&
        (imguiversion::KeyPressed(SDL_SCANCODE_SPACE, false) || imguiversion::KeyPressed(SDL_SCANCODE_RETURN, false) ||
         imguiversion::KeyPressed(SDL_SCANCODE_KP_ENTER, false))) {
        auto* button = static_cast<Button*>(focus_);
        pending_.push_back([button] { button->UserClick(); });
    }
    if (focus_->kind == Control::Kind::ComboBox) {
        // Each step is a choice of its own, with its change handler, as a click on the item is.
        const int step = imguiversion::KeyPressed(SDL_SCANCODE_DOWN, true)  ? 1
                         : imguiversion::KeyPressed(SDL_SCANCODE_UP, true) ? -1
                                                                           : 0;
        auto* list = static_cast<ComboBox*>(focus_);
        if (step != 0)
            pending_.push_back([list, step] { list->UserChoose(list->ItemIndex() + step); });
    }
}

void ImGuiPanel::MoveFocus(const std::vector<Control*>& order, int step)
{
    std::vector<Control*> stops;
    for (Control* c : order)
        if (c->tabOrder >= 0)
            stops.push_back(c);
    const int n = static_cast<int>(stops.size());
    const auto at = std::find(stops.begin(), stops.end(), focus_);
    const int from = at != stops.end() ? static_cast<int>(at - stops.begin()) : step > 0 ? -1 : n;
    for (int i = 1; i <= n; ++i) {
        Control* c = stops[((from + step * i) % n + n) % n];
        if (!c->enabled)
            continue;
        focus_ = c;
        // The box being edited and an open list let go: the focus is elsewhere now.
        ImGui::ClearActiveID();
        ImGui::ClosePopupsExceptModals();
        focusRequest_ = c->kind == Control::Kind::EditBox ? static_cast<EditBox*>(c) : nullptr;
        focusRequestFrames_ = 0;
        return;
    }
}

void ImGuiPanel::TakeFocusIfActive(Control& control, unsigned id)
{
    if (ImGui::GetActiveID() != id)
        return;
    focus_ = &control;
    focusRequest_ = nullptr;
}

void ImGuiPanel::DropRenderer()
{
    if (renderer_)
        FreeImGuiFontTexture();
    renderer_ = nullptr;
    built_ = false;
    drawnDigest_ = 0;
}

void ImGuiPanel::RunPending()
{
    // An action may add more; those wait for the next call.
    std::vector<std::function<void()>> actions;
    actions.swap(pending_);
    for (auto& action : actions)
        action();
}

void ImGuiPanel::DrawEditBox(EditBox& box)
{
    EditState& st = edits_[&box];
    EditCallbackData data{&box.Text(), box.Text() != st.synced};
    if (data.replace)
        st.synced = box.Text();
    const std::size_t n = std::min(st.synced.size(), st.buffer.size() - 1);
    std::memcpy(st.buffer.data(), st.synced.data(), n);
    st.buffer[n] = '\0';

    ImGui::SetNextItemWidth(static_cast<float>(box.width));
    const std::string id = "##" + box.name;
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackAlways;
    if (focusRequest_ == &box) {
        // Reached by Tab: the box is edited with its text selected, as the system's boxes are.
        if (focusRequestFrames_ == 0) {
            // A click beside the panel takes the toolkit's focus from its window, and the
            // toolkit (from 1.90) moves the keyboard focus only within the focused window.
            ImGui::SetWindowFocus();
            ImGui::SetKeyboardFocusHere();
        }
        flags |= ImGuiInputTextFlags_AutoSelectAll;
    }
    if (ImGui::InputText(id.c_str(), st.buffer.data(), st.buffer.size(), flags, ReplaceWhenProgramChanged, &data)) {
        std::string typed(st.buffer.data());
        st.synced = typed;
        pending_.push_back([&box, typed] { box.UserEdit(typed); });
    }
    TakeFocusIfActive(box, ImGui::GetID(id.c_str()));
}

void ImGuiPanel::Draw(const Panel& panel, SDL_Renderer* renderer)
{
    if (!built_ || renderer != renderer_)
        Build(panel, renderer);
    built_ = false;
    drawnDigest_ = DigestOfImGuiDrawData(*ImGui::GetDrawData());
    DrawImGuiDrawData(*ImGui::GetDrawData(), renderer_);
}

bool ImGuiPanel::Build(const Panel& panel, SDL_Renderer* renderer, float* left)
{
    if (renderer != renderer_) {
        DropRenderer();
        MakeImGuiFontTexture(renderer);
        renderer_ = renderer;
    }
    imguiversion::SdlBackendNewFrame();
    // The toolkit's time, by which a held key repeats, runs on the program's clock, as the
    // game's frames do; a test moves it by hand.
    const std::uint32_t now = GetClock().TickCount();
    if (ticked_)
        ImGui::GetIO().DeltaTime = std::max(0.001f, static_cast<float>(now - lastTick_) / 1000.0f);
    lastTick_ = now;
    ticked_ = true;
    // The keys, buttons and mouse position come from the queue, in place of the state that
    // the toolkit's SDL backend reads once a frame. A box whose text the program has set takes
    // it in this frame, after the frame's typing: so the typing waits for the next one.
    bool programSetText = false;
    for (const Control* c : panel.controls)
        if (c->kind == Control::Kind::EditBox) {
            auto st = edits_.find(static_cast<const EditBox*>(c));
            programSetText = programSetText || (st != edits_.end() && st->second.synced != static_cast<const EditBox*>(c)->Text());
        }
    // A box that Tab reached takes the typing once the toolkit edits it.
    FeedInput(programSetText || focusRequest_ != nullptr);
    ImGui::NewFrame();
    panelLeft_ = panel.left;
    panelTop_ = panel.top;
    panelRight_ = panel.left + panel.width;
    panelBottom_ = panel.top + panel.height;

    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(panel.left), static_cast<float>(panel.top)));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(panel.width), static_cast<float>(panel.height)));
    ImGui::Begin("##panel", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    const ImVec2 origin = ImGui::GetWindowPos();
    ImDrawList* draw = ImGui::GetWindowDrawList();

    std::vector<Control*> controls = panel.controls;
    std::stable_sort(controls.begin(), controls.end(), [](const Control* a, const Control* b) {
        const int ta = a->tabOrder < 0 ? 1000 : a->tabOrder, tb = b->tabOrder < 0 ? 1000 : b->tabOrder;
        return ta < tb;
    });
    if (std::find(controls.begin(), controls.end(), focus_) == controls.end())
        focus_ = nullptr;  // a control of another panel
    FocusKeys(controls);
    for (Control* c : controls) {
        const ImVec2 corner(origin.x + static_cast<float>(c->left), origin.y + static_cast<float>(c->top));
        const bool focused = focus_ == c && c->enabled;
        // A bevel is only drawn, no item of the toolkit's: the toolkit takes a place set with
        // nothing put there for a mistake.
        if (c->kind != Control::Kind::Bevel)
            ImGui::SetCursorPos(ImVec2(static_cast<float>(c->left), static_cast<float>(c->top)));
        const ImVec2 size(static_cast<float>(c->width), static_cast<float>(c->height));
        ImGui::BeginDisabled(!c->enabled);
        switch (c->kind) {
        case Control::Kind::Label: {
            const std::string& caption = static_cast<Label*>(c)->caption;
            FitFontTo(caption, size.x);
            ImGui::TextUnformatted(caption.c_str());
            EndFit();
            break;
        }
        case Control::Kind::EditBox:
            DrawEditBox(*static_cast<EditBox*>(c));
            break;
        case Control::Kind::ComboBox: {
            auto* list = static_cast<ComboBox*>(c);
            const std::string id = "##" + list->name;
            const std::string shown = list->Text();
            ImGui::SetNextItemWidth(size.x);
            const float rows = ImGui::GetTextLineHeightWithSpacing() * static_cast<float>(list->dropDownCount);
            ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(FLT_MAX, rows + 2 * ImGui::GetStyle().WindowPadding.y + 2));
            if (ImGui::BeginCombo(id.c_str(), shown.c_str())) {
                for (int i = 0; i < static_cast<int>(list->items.size()); ++i) {
                    const bool selected = i == list->ItemIndex();
                    if (ImGui::Selectable(list->items[i].c_str(), selected))
                        pending_.push_back([list, i] { list->UserChoose(i); });
                    if (selected)
                        ImGui::SetItemDefaultFocus();
                }
                ImGui::EndCombo();
            }
            TakeFocusIfActive(*c, ImGui::GetID(id.c_str()));
            if (focused) {
                // Around the shown item, left of the arrow.
                const float arrow = ImGui::GetFrameHeight();
                DrawFocusFrame(draw, ImVec2(corner.x + 2, corner.y + 2),
                               ImVec2(corner.x + size.x - arrow - 1, corner.y + size.y - 2));
            }
            break;
        }
        case Control::Kind::Button: {
            auto* button = static_cast<Button*>(c);
            const std::string id = (button->bold ? "" : button->caption) + "###" + button->name;
            FitFontTo(button->caption, size.x - 6);
            if (ImGui::Button(id.c_str(), size))
                pending_.push_back([button] { button->UserClick(); });
            TakeFocusIfActive(*c, ImGui::GetID(id.c_str()));
            if (focused)
                DrawFocusFrame(draw, ImVec2(corner.x + 3, corner.y + 3), ImVec2(corner.x + size.x - 3, corner.y + size.y - 3));
            if (button->bold) {
                // The font has no bold face: the caption drawn twice, a pixel apart.
                const ImVec2 text = ImGui::CalcTextSize(button->caption.c_str());
                const ImVec2 at(origin.x + static_cast<float>(c->left) + (size.x - text.x - 1) / 2,
                                origin.y + static_cast<float>(c->top) + (size.y - text.y) / 2);
                const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
                draw->AddText(ImGui::GetFont(), ImGui::GetFontSize(), at, colour, button->caption.c_str());
                draw->AddText(ImGui::GetFont(), ImGui::GetFontSize(), ImVec2(at.x + 1, at.y), colour,
                              button->caption.c_str());
            }
            EndFit();
            break;
        }
        case Control::Kind::Bevel: {
            // A sunken line: dark above, light below.
            const ImVec2 a(origin.x + static_cast<float>(c->left), origin.y + static_cast<float>(c->top));
            draw->AddLine(a, ImVec2(a.x + size.x, a.y), IM_COL32(128, 128, 128, 255));
            draw->AddLine(ImVec2(a.x, a.y + 1), ImVec2(a.x + size.x, a.y + 1), IM_COL32(255, 255, 255, 255));
            break;
        }
        }
        ImGui::EndDisabled();
    }
    // A box that the toolkit does not take (a handler disabled it meanwhile) holds no typing.
    if (focusRequest_ && ++focusRequestFrames_ > 3)
        focusRequest_ = nullptr;
    ImGui::End();
    ImGui::Render();
    built_ = true;
    return DigestOfImGuiDrawData(*ImGui::GetDrawData(), left) != drawnDigest_;
}

}  // namespace platform
