/*
 * Opens the app's pop-ups and widgets on the running scene from scripted commands, plays the
 * platform's part for a web view, and checks the results. An opener finds the scene, makes and
 * fills the widget, then adds it to the scene or the programming screen and polls the log. Widgets
 * that report back do so later through callbacks or a delegate that write to the host's log, so
 * the host has to outlive them. Most failures return false with a reason, but a GIF that does not
 * decode and a layer that is not made are logged as outcomes and let the scenario go on.
 */
#include "host/commands/WidgetCommands.h"

#include <algorithm>
#include <new>
#include <thread>

#include "engine/base/Device.h"
#include "engine/base/Director.h"
#include "engine/media/WebView.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "host/HostApp.h"
#include "host/NodePath.h"
#include "host/NodeQuery.h"
#include "host/ScenarioCommand.h"
#include "host/commands/CommandSupport.h"
#include "programming/workspace/ElementDropList.h"
#include "ui/CacheGifData.h"
#include "ui/DialogFactory.h"
#include "ui/DigitalEdit.h"
#include "ui/DigitalEditDelegate.h"
#include "ui/KelEditBox.h"
#include "ui/NoticeDialog.h"
#include "ui/ScrollSelector.h"
#include "ui/ShareChoice.h"
#include "ui/VisibleRect.h"
#include "ui/WebProp.h"

namespace host {

namespace {

using Phase = CommandDef::Phase;

// These names are set on the nodes made here. Scenario paths and the picker's own lookups find the
// nodes by them, so a changed name must be changed in the scenarios too.
constexpr const char* kKeypadField = "digitalEdit";
constexpr const char* kParameterWidget = "hostParameter";
constexpr const char* kPicker = "ui_proScrollSelector";

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The running scene, or null with the failure.
engine::Scene* sceneFor(const std::string& what, std::string& failure) {
    engine::Scene* scene = CommandSupport::runningScene();
    if (!scene) failure = what + ": no running scene";
    return scene;
}

// Puts a pop-up on the running scene as its opener in the app does; false (with the failure)
// when it could not be made.
bool show(HostApp& app, engine::Node* popup, engine::Scene* scene, const std::string& what, std::string& failure) {
    // Openers may pass the result of create straight in, null included. They guard their own setup
    // calls and leave the reporting of the null to this test.
    if (!popup) {
        failure = what + ": the pop-up could not be made (its layout is missing or broken)";
        return false;
    }
    scene->addChild(popup);
    app.log().poll();
    return true;
}

// The keypad field's delegate: tells the host what the field tells. A child of the field, so it
// lasts exactly as long as the field.
class KeypadWatcher : public engine::Node, public DigitalEditDelegate {
public:
    // Sets the host after construction, because createObject is given no arguments; until then
    // app_ is null and say stays silent.
    static KeypadWatcher* create(HostApp& app) {
        auto* watcher = engine::createObject<KeypadWatcher>();
        if (watcher) watcher->app_ = &app;
        return watcher;
    }
    void DigitalEditEditingDidBegin(DigitalEdit*) override { say("begin"); }
    void DigitalEditEditingDidEnd(DigitalEdit*) override { say("end"); }
    void DigitalEditTextChanged(DigitalEdit* edit) override { say("text " + quoted(edit->getText())); }
    void DigitalEditReturn(DigitalEdit*) override { say("return"); }

private:
    // The one way out for the delegate calls above, which gives them a common "keypad" prefix: a
    // change to 12 is logged as keypad text "12".
    void say(const std::string& what) const {
        if (app_) app_->log().add("widget", "keypad " + what);
    }
    HostApp* app_ = nullptr;
};

// args[1] is the mode, args[2] the address and args[3] the optional title. The page is filled
// before it joins the scene, and the load line is written only after show succeeds, so a page that
// could not be made leaves none.
bool openWeb(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::Scene* scene = sceneFor("open web", failure);
    if (!scene) return false;
    WebProp* page = WebProp::create();
    const std::string& url = command.args[2];
    if (page) page->initOther(command.args.size() > 3 ? command.args[3] : std::string(), url, command.args[1] == "consent");
    if (!show(app, page, scene, "open web", failure)) return false;
    app.log().add("web", "load " + url);
    return true;
}

bool openNotice(HostApp& app, const ScenarioCommand&, std::string& failure) {
    engine::Scene* scene = sceneFor("open notice", failure);
    // The && keeps the dialog from being created when there is no scene to hold it.
    return scene && show(app, NoticeDialog::create(), scene, "open notice", failure);
}

bool openShare(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::Scene* scene = sceneFor("open share", failure);
    if (!scene) return false;
    ShareChoice* chooser = ShareChoice::create();
    // Both texts are set before the chooser joins the scene; a null chooser skips this and is
    // reported by show.
    if (chooser) {
        chooser->setTitleString(command.args[1]);
        chooser->setContentString(command.args[2]);
    }
    return show(app, chooser, scene, "open share", failure);
}

bool openTextEntry(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::Scene* scene = sceneFor("open text-entry", failure);
    if (!scene) return false;
    KelEditBox* entry = KelEditBox::create();
    if (entry) {
        entry->initTxtoast(command.args[1], command.args[2]);
        // The callback keeps a reference to the host and runs when the user finishes, long after
        // this function has returned. It takes the text by value, so it does not depend on the
        // edit box.
        entry->setCallBack([&app](std::string text) { app.log().add("widget", "text entry done " + quoted(text)); });
    }
    return show(app, entry, scene, "open text-entry", failure);
}

// The field and its keypad, opened as a tap on the field opens it; the host is its delegate.
bool openKeypad(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::Scene* scene = sceneFor("open keypad", failure);
    if (!scene) return false;
    const engine::Size size(300, 90);
    DigitalEdit* field =
        DigitalEdit::create(size, "ui/DigitalEdit/field_bg.png", scene, CommandSupport::whole(command.args[1]), 0);
    KeypadWatcher* watcher = KeypadWatcher::create(app);
    // Either object missing is a failure, tested before the two are joined, so no field is opened
    // without its listener.
    if (!field || !watcher) {
        failure = "open keypad: the field could not be made";
        return false;
    }
    field->setName(kKeypadField);
    // Without the argument the field keeps its own limit. The limit is set before the keypad
    // opens, so it holds from the first key.
    if (command.args.size() > 2) field->setMaxLength(CommandSupport::whole(command.args[2]));
    // The field owns the watcher as a child and also calls it as its delegate. Without the
    // addChild nothing here would keep the watcher alive for those calls.
    field->addChild(watcher);
    field->setDelegate(watcher);
    const engine::Vec2 centre = VisibleRect::center();
    // The field is 300 wide, so its x lies 150 points left of the centre; its y lies 300 points
    // above it.
    field->setPosition(centre.x - size.width / 2, centre.y + 300);
    scene->addChild(field);
    // Comes last: the delegate is in place by now, so the begin report is heard, and the field is
    // already on the scene.
    field->showKeyboard();
    app.log().poll();
    return true;
}

// A parameter widget of the host's owns the picker, as a block's widget does: on the programming
// screen when there is one, beside nothing in particular (the screen's centre).
bool openPicker(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::Scene* scene = sceneFor("open picker", failure);
    if (!scene) return false;
    engine::Node* screen = NodeQuery::find(scene, "ProgrammingMainLayer");
    engine::Node* parent = screen ? screen : scene;
    // Replaces a picker left by an earlier command, so the name keeps pointing to one picker under
    // this parent. The old one goes before the new one is made and does not come back if that
    // fails.
    if (engine::Node* old = parent->getChildByName(kPicker)) old->removeFromParent();
    // The parameter widget is made once per parent and reused by later pickers. It is looked up by
    // name and type, and built only when that finds nothing.
    auto* widget = dynamic_cast<ElementDropList*>(parent->getChildByName(kParameterWidget));
    if (!widget) {
        widget = ElementDropList::create();
        auto* button = engine::ui::Button::create();
        if (!widget || !button) {
            failure = "open picker: the parameter widget could not be made";
            return false;
        }
        // The widget puts each reported row into the child of this name, so the button must exist
        // although it is hidden.
        button->setName("Button_1");
        button->setVisible(false);
        widget->addChild(button);
        widget->setName(kParameterWidget);
        parent->addChild(widget);
    }
    auto* picker = new (std::nothrow) ScrollSelector();
    if (!picker || !picker->init()) {
        // Until autorelease is called the picker belongs to this function, so a failed init is
        // cleaned up with delete, which does nothing on null. After autorelease the engine's
        // reference count owns it and it must not be deleted by hand.
        delete picker;
        failure = "open picker: the picker could not be made";
        return false;
    }
    picker->autorelease();
    // The wrap mode is set before initUI receives the rows.
    picker->setIsRepeat(command.args[1] == "repeat");
    // args[0] is "picker" and args[1] the mode, so the rows start at index 2: "repeat > < >="
    // gives three rows, ">", "<" and ">=".
    picker->initUI(std::vector<std::string>(command.args.begin() + 2, command.args.end()));
    picker->setDropListDelegate(widget);
    // Installed after initUI, so the log has no line for anything reported while the rows are
    // being built. The lambda holds a reference to the host for as long as the picker lives.
    picker->setRowObserver([&app](int index, const engine::Label* row) {
        app.log().add("widget", "picker row " + std::to_string(index) + " " + quoted(row->getString()) + " tag " +
                                    std::to_string(row->getTag()));
    });
    picker->setPosition(VisibleRect::center());
    picker->setName(kPicker);
    parent->addChild(picker, 1);
    app.log().poll();
    return true;
}

// As the course page shows its tip: centred, at 0.8; a file that does not decode shows nothing.
bool showGif(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::Scene* scene = sceneFor("show gif", failure);
    if (!scene) return false;
    const std::string& file = command.args[1];
    const std::string name = command.args.size() > 2 ? command.args[2] : std::string("gif");
    auto* gif = new (std::nothrow) CacheGifData();
    // A refused file is a result the scenario may want to see, so it is logged and the command
    // still succeeds. The delete is right here because the sprite has not been handed to
    // autorelease yet.
    if (!gif || !gif->init(file)) {
        delete gif;
        app.log().add("widget", "gif " + file + " refused");
        return true;
    }
    gif->autorelease();
    gif->setName(name);
    gif->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    gif->setPosition(VisibleRect::center());
    gif->setScale(0.8f);
    scene->addChild(gif);
    app.log().add("widget", "gif " + name + ": " + std::to_string(gif->getFrameCount()) + " frames, loop " +
                                std::to_string(gif->getTotalMs()) + " ms");
    return true;
}

bool layerShow(HostApp& app, const ScenarioCommand& command, std::string&) {
    const int type = CommandSupport::whole(command.args[2]);
    // The factory finds the scene itself, so none is looked up here. A type it makes nothing for
    // gives a note and not a failure, and the command always succeeds.
    if (!DialogFactory::getInstance()->showLayer(command.args[1], type)) {
        app.log().add("note", "layer " + command.args[1] + ": nothing made for type " + command.args[2]);
    }
    app.log().poll();
    return true;
}

// Passes the name on and reports success whether or not such a layer was open.
bool layerRemove(HostApp& app, const ScenarioCommand& command, std::string&) {
    DialogFactory::getInstance()->removeLayer(command.args[1]);
    app.log().poll();
    return true;
}

// The platform's report for the newest web view; a failure comes from a worker thread, as it may
// on a phone.
bool web(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    // The path finder's own message is dropped, because the failure below names the command
    // instead. The cast also turns a node of another type into null, so both cases end in that
    // failure.
    std::string unused;
    auto* view = dynamic_cast<engine::WebView*>(NodePath::find(CommandSupport::runningScene(), "@WebView", false, unused));
    if (!view) {
        failure = "web " + command.args[0] + ": no web view on the scene";
        return false;
    }
    // A copy, since both the log line and the worker thread use it and the view may change its
    // address while it handles the report.
    const std::string url = view->getURL();
    if (command.args[0] == "finish") {
        // Logged before the view is told, so this line comes ahead of whatever the app logs in
        // response. The failure branch keeps the same order.
        app.log().add("web", "loaded " + url);
        view->simulateDidFinishLoading(url);
    } else {
        app.log().add("web", "failed " + url);
        std::thread platform([view, url] { view->simulateDidFailLoading(url); });
        // Joining at once means the view cannot be destroyed while the thread uses it, and the
        // report is complete before the poll. It also blocks the main thread, so a failure handler
        // that waited for the main thread would hang here.
        platform.join();
    }
    app.log().poll();
    return true;
}

// Looks for the text anywhere in any opened address, not just the latest, so an address opened by
// an earlier step also satisfies it. Refused addresses never match; their number only goes into
// the failure message to help tell "refused" from "never asked".
bool browser(HostApp&, const ScenarioCommand& command, std::string& failure) {
    const std::vector<std::string>& opened = engine::Device::getInstance()->openedURLs();
    const std::string& part = command.args[1];
    if (std::any_of(opened.begin(), opened.end(), [&](const std::string& url) { return url.find(part) != std::string::npos; })) {
        return true;
    }
    failure = "the browser opened no address with " + quoted(part) + " (" + std::to_string(opened.size()) +
              " opened, " + std::to_string(engine::Device::getInstance()->refusedURLs().size()) + " refused)";
    return false;
}

bool picture(HostApp&, const ScenarioCommand& command, std::string& failure) {
    // Here the path finder's own message is kept as the failure, unlike in web.
    engine::Node* node = NodePath::find(CommandSupport::runningScene(), command.args[1], false, failure);
    if (!node) return false;
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (!sprite) {
        failure = "node " + quoted(command.args[1]) + " (" + NodeQuery::className(node) + ") is not a sprite";
        return false;
    }
    const std::string shown = NodeQuery::pictureOf(sprite);
    // A substring match, so short texts can match too much: for a GIF key ending in _10, the text
    // "_1" passes as well as "_10". Giving more of the file name narrows it.
    if (shown.find(command.args[2]) != std::string::npos) return true;
    failure = "node " + quoted(command.args[1]) + " shows " + quoted(shown) + ", not " + quoted(command.args[2]);
    return false;
}

// Reads the director's request flag, so it passes as soon as the app has asked to end.
bool ended(HostApp&, const ScenarioCommand&, std::string& failure) {
    if (engine::Director::getInstance()->isEndRequested()) return true;
    failure = "the app has not ended";
    return false;
}

}  // namespace

// Arguments are counted after the first word of the command: "open web consent URL" puts "web" in
// args[0] and the mode in args[1], while the one-word "web finish" has its report in args[0].
// Optional parameters stand last, and their functions test the size of args before reading them,
// which a new optional one must do too.
std::vector<CommandDef> WidgetCommands::table() {
    return {
        {"open web", {"MODE:plain|consent", "URL:W", "?TITLE:R"}, Phase::App, &openWeb,
         "consent http://127.0.0.1:18084/HelpCenter/zan_privacy_statement?language=en",
         "the web page pop-up (`WebProp`, \"WebPropLayer\") on the running scene, loading URL under TITLE (default "
         "none), as a plain page closed by its return button or in consent mode (agree stores the consent and opens "
         "the region chooser, disagree ends the app). Prints `web load URL`"},
        {"web", {"REPORT:finish|fail"}, Phase::App, &web, "finish",
         "the platform's report for the newest web view: its page finished loading, or failed (from a worker "
         "thread, as a phone's may: the app's network dialog comes a frame later). Prints `web loaded URL` or "
         "`web failed URL`"},
        {"open notice", {}, Phase::App, &openNotice, "",
         "the notice pop-up (`NoticeDialog`) of the app's first notice, as the home scene opens it; its picture "
         "`icon` opens the notice's link (a `browser` line), `close` shrinks it away in 1 s"},
        {"open share", {"TITLE:W", "TEXT:R"}, Phase::App, &openShare, "\"My robot\" Look what I built",
         "the share chooser (`ShareChoice`) with TITLE and TEXT; `shareBtn1` to `shareBtn5` share through the Java "
         "share call, `close` closes it"},
        {"open text-entry", {"PLACEHOLDER:W", "TEXT:R"}, Phase::App, &openTextEntry, "\"Your name\" Anna",
         "the text entry pop-up (`KelEditBox`): its edit box `editBox` holds TEXT under PLACEHOLDER with the system "
         "keyboard open; `type editBox ...` types, `tap done` hands the text over: `widget text entry done "
         "\"TEXT\"`"},
        {"open keypad", {"LOCATION:1|2|3", "?MAXLENGTH:C"}, Phase::App, &openKeypad, "2 8",
         "a digit field `digitalEdit` on the running scene with the host as its delegate, and its keypad opened as "
         "a tap on it opens it: 1 the scene slides up, 2 the keys turn in, 3 as 2 with a bar showing the text. Keys "
         "`key0` to `key9`, `keyDot`, `keyMinus`, `keyDelete`, `keyClose`. Prints `widget keypad begin`, `text "
         "\"...\"`, `return`, `end` as the field tells them"},
        {"open picker", {"MODE:repeat|once", "TEXT...:L"}, Phase::App, &openPicker, "repeat > < >= <= == !=",
         "a drum picker `ui_proScrollSelector` of the rows TEXT..., wrapping around or not, owned by a parameter "
         "widget of the host's (`hostParameter`, whose `Button_1` takes each row reported), on the programming "
         "screen when there is one, at the screen's centre. Prints `widget picker row N \"TEXT\" tag T` for every "
         "row it settles on"},
        {"show gif", {"FILE:W", "?NAME:W"}, Phase::App, &showGif, "res/scenarios/tip.gif tip",
         "an animated GIF sprite (`CacheGifData`) of FILE (found as the app finds files) named NAME (default "
         "`gif`), centred at scale 0.8 as the course page shows its tip. Prints `widget gif NAME: N frames, loop T "
         "ms`, or `widget gif FILE refused` (and shows nothing) when the file does not decode"},
        {"layer show", {"NAME:W", "TYPE:I"}, Phase::App, &layerShow, "loading 90001",
         "the dialog factory's `showLayer(NAME, TYPE)` on the running scene (90001 the loading view; 10001, 10002 "
         "to 10004 and others make nothing: a note says so)"},
        {"layer remove", {"NAME:W"}, Phase::App, &layerRemove, "loading", "the dialog factory's `removeLayer(NAME)`"},
    };
}

// In all three checks args[0] is the word after "expect", so the text or path to look for starts
// at args[1]. They read state and send nothing to the app, so they can be repeated without
// changing the outcome.
std::vector<CommandDef> WidgetCommands::checks() {
    return {
        {"expect browser", {"TEXT:R"}, Phase::App, &browser, "notice/page1.html",
         "the phone's browser opened an address with TEXT in it (http and https only: others are refused, a "
         "`browser refused` line)"},
        {"expect picture", {"PATH:P", "TEXT:R"}, Phase::App, &picture, "tip _0",
         "the sprite at PATH shows a picture with TEXT in its name: its file, or for pixels made by the app (a GIF "
         "frame) its texture's key, `<full path>_<frame>` (`dump tree` prints the same)"},
        {"expect ended", {}, Phase::App, &ended, "", "the app has ended itself (the director's end)"},
    };
}

}  // namespace host
