/*
 * Hands out node trees and timelines made from layout files or from bytes in memory, and keeps the
 * registry of node types and readers. A file name goes through findCached, which resolves the path
 * and parses the file when the cache has no entry; createNode then brings the entry's resolved
 * types up to date and runs a LayoutBuilder over it. Bytes from memory are parsed on each call and
 * not cached. typesVersion_ links registry and cache: it goes up when reset() or
 * registerNodeType() changes the types, and entries resolved under another version are resolved
 * again before a build.
 */
#include "engine/loader/LayoutLoader.h"

#include <optional>

#include "engine/base/Log.h"
#include "engine/loader/LayoutBuilder.h"
#include "engine/loader/LayoutDocument.h"
#include "engine/loader/LayoutNodeData.h"
#include "engine/loader/LayoutProperties.h"
#include "engine/loader/ResolvedLayout.h"
#include "engine/loader/Timeline.h"
#include "engine/loader/WidgetProperties.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

// A built-in type: made by `create`, its members applied by `apply` on the node as its class T.
template <class T>
LayoutLoader::NodeType builtIn(Node* (*create)(const LayoutNodeData&), void (*apply)(T*, const LayoutNodeData&)) {
    // The cast is unchecked, so T must be the class that `create` makes or a base of it. Layer and
    // LayerColor use the second case and are applied as plain Node.
    return {create, [apply](Node* node, const LayoutNodeData& d) { apply(static_cast<T*>(node), d); }, false};
}

// Returns a reference, so the fallback has to outlive the call and is static. Otherwise the result
// lives only as long as the optional it came from.
const std::string& orEmpty(const std::optional<std::string>& s) {
    static const std::string empty;
    return s ? *s : empty;
}

// Called right after a parse, so a cached file reports its ignored members once and not at every
// createNode.
void logIgnored(const LayoutDocument& doc, const std::string& name) {
    if (doc.ignoredMembers == 0) return;
    log("LayoutLoader: layout \"%s\": %d members ignored (wrong type or range), first: %s", name.c_str(),
        doc.ignoredMembers, doc.firstIgnored.c_str());
}

}  // namespace

LayoutLoader* LayoutLoader::getInstance() {
    static LayoutLoader instance;
    return &instance;
}

LayoutLoader::LayoutLoader() { registerBuiltInTypes(); }

// reset() runs this again after emptying types_. It only adds or overwrites its own names, so
// other registered types stay unless the caller has cleared them.
void LayoutLoader::registerBuiltInTypes() {
    using D = const LayoutNodeData&;
    // Each built-in type applies the members of its own kind directly, without asking the node.
    types_["Node"] = builtIn<Node>([](D) -> Node* { return Node::create(); }, &LayoutProperties::applyNode);
    types_["Layer"] = builtIn<Node>([](D) -> Node* { return Layer::create(); }, &LayoutProperties::applyNode);
    types_["LayerColor"] =
        builtIn<Node>([](D) -> Node* { return LayerColor::create(); }, &LayoutProperties::applyNode);
    types_["Sprite"] = builtIn<Sprite>(
        [](D d) -> Node* { return d.picture ? Sprite::create(*d.picture) : Sprite::create(); },
        &LayoutProperties::applySprite);
    // Texts are made with their size, area and text at once, so the text is measured once.
    types_["Label"] = builtIn<Label>(
        [](D d) -> Node* {
            return Label::createWithSystemFont(orEmpty(d.text), std::string(), d.fontSize.value_or(Label::kDefaultFontSize),
                                               d.textArea.value_or(Size::ZERO));
        },
        &LayoutProperties::applyLabel);
    types_["Scale9Sprite"] = builtIn<ui::Scale9Sprite>(
        [](D d) -> Node* { return d.picture ? ui::Scale9Sprite::create(*d.picture) : ui::Scale9Sprite::create(); },
        &WidgetProperties::applyScale9Sprite);

    types_["Widget"] = builtIn<ui::Widget>([](D) -> Node* { return ui::Widget::create(); }, &WidgetProperties::applyWidget);
    types_["Button"] = builtIn<ui::Button>(
        [](D d) -> Node* {
            return ui::Button::create(orEmpty(d.picture), orEmpty(d.pressedPicture), orEmpty(d.disabledPicture));
        },
        &WidgetProperties::applyButton);
    types_["Text"] = builtIn<ui::Text>(
        [](D d) -> Node* {
            ui::Text* text =
                ui::Text::create(orEmpty(d.text), std::string(), d.fontSize.value_or(ui::Text::kDefaultFontSize));
            // The create call takes no area, so it is set afterwards, and only when the layout
            // gives one. A failed create is passed on as null.
            if (text && d.textArea) text->setTextAreaSize(*d.textArea);
            return text;
        },
        &WidgetProperties::applyText);
    types_["ImageView"] = builtIn<ui::ImageView>(
        [](D d) -> Node* { return d.picture ? ui::ImageView::create(*d.picture) : ui::ImageView::create(); },
        &WidgetProperties::applyImageView);
    types_["Layout"] = builtIn<ui::Layout>([](D) -> Node* { return ui::Layout::create(); }, &WidgetProperties::applyLayout);
    types_["ScrollView"] =
        builtIn<ui::ScrollView>([](D) -> Node* { return ui::ScrollView::create(); }, &WidgetProperties::applyScrollView);
    types_["ListView"] =
        builtIn<ui::ListView>([](D) -> Node* { return ui::ListView::create(); }, &WidgetProperties::applyListView);
    types_["PageView"] =
        builtIn<ui::PageView>([](D) -> Node* { return ui::PageView::create(); }, &WidgetProperties::applyPageView);
    types_["Slider"] = builtIn<ui::Slider>(
        [](D d) -> Node* {
            ui::Slider* slider = ui::Slider::create();
            if (!slider) return nullptr;
            if (d.picture) slider->loadBarTexture(*d.picture);
            // The "pressed" and "disabled" pictures belong to the ball here, not to the bar, and
            // have no effect without "ball".
            if (d.ballPicture) {
                slider->loadSlidBallTextures(*d.ballPicture, orEmpty(d.pressedPicture), orEmpty(d.disabledPicture));
            }
            return slider;
        },
        &WidgetProperties::applySlider);
    types_["CheckBox"] = builtIn<ui::CheckBox>(
        [](D d) -> Node* {
            ui::CheckBox* box = ui::CheckBox::create();
            if (!box) return nullptr;
            box->loadTextures(orEmpty(d.picture), orEmpty(d.pressedPicture), orEmpty(d.crossPicture),
                              orEmpty(d.disabledPicture), std::string());
            return box;
        },
        &WidgetProperties::applyCheckBox);
    types_["LoadingBar"] = builtIn<ui::LoadingBar>(
        [](D d) -> Node* { return d.picture ? ui::LoadingBar::create(*d.picture) : ui::LoadingBar::create(); },
        &WidgetProperties::applyLoadingBar);
    types_["TextField"] =
        builtIn<ui::TextField>([](D) -> Node* { return ui::TextField::create(); }, &WidgetProperties::applyTextField);
    // The size is needed at creation, so an entry without one starts at 200 by 50.
    types_["EditBox"] = builtIn<ui::EditBox>(
        [](D d) -> Node* { return ui::EditBox::create(d.size.value_or(Size(200, 50)), orEmpty(d.picture)); },
        &WidgetProperties::applyEditBox);
}

// Forgets cached layouts, readers and types registered from outside, and leaves just the built-in
// types. recentTypes_ points into types_, so the two have to be emptied together.
void LayoutLoader::reset() {
    cache_.clear();
    readers_.clear();
    recentTypes_.clear();
    types_.clear();
    registerBuiltInTypes();
    ++typesVersion_;
}

// Null when the file is not found, not readable or refused, which is logged by then, or when the
// build itself fails. `loaded` shares ownership of the document, so it outlasts the build even if
// the cache is emptied meanwhile.
Node* LayoutLoader::createNode(const std::string& filename) {
    std::string path;
    Loaded loaded = loadResolved(filename, &path);
    if (!loaded.document) return nullptr;
    // A new builder for each call starts with its node count at zero and no files in progress.
    LayoutBuilder builder(*this);
    return builder.build(*loaded.document, loaded.resolved.get(), path, filename);
}

// Parsing copies what it needs out of `data`, so the bytes may go once this returns.
Node* LayoutLoader::createNodeFromData(const char* data, size_t size, const std::string& name) {
    auto doc = parseData(data, size, name);
    if (!doc) return nullptr;
    LayoutBuilder builder(*this);
    return builder.build(*doc, nullptr, "", name);
}

Timeline* LayoutLoader::createTimelineFromData(const char* data, size_t size, const std::string& name) {
    auto doc = parseData(data, size, name);
    if (!doc) return nullptr;
    // This pointer aims at the timeline but shares ownership of the whole document. The key frames
    // are not copied, and the document lives as long as a pointer made from this one.
    return Timeline::create(std::shared_ptr<const TimelineData>(doc, &doc->timeline));
}

std::shared_ptr<const LayoutDocument> LayoutLoader::parseData(const char* data, size_t size,
                                                              const std::string& name) const {
    std::string error;
    auto doc = LayoutDocument::parse(data, size, error);
    if (!doc) {
        log("LayoutLoader: layout \"%s\" refused: %s", name.c_str(), error.c_str());
        return nullptr;
    }
    logIgnored(*doc, name);
    return doc;
}

Timeline* LayoutLoader::createTimeline(const std::string& filename) {
    // loadDocument is enough here, as a timeline needs no resolved node types.
    auto doc = loadDocument(filename);
    if (!doc) return nullptr;
    return Timeline::create(std::shared_ptr<const TimelineData>(doc, &doc->timeline));
}

std::shared_ptr<const LayoutDocument> LayoutLoader::loadDocument(const std::string& filename,
                                                                 std::string* resolvedPath) {
    std::string path;
    Cached* cached = findCached(filename, path);
    // Set on failure as well: empty when the name was not found, otherwise the path that could not
    // be used. Success shows only in the returned document.
    if (resolvedPath) *resolvedPath = path;
    return cached ? cached->document : nullptr;
}

LayoutLoader::Loaded LayoutLoader::loadResolved(const std::string& filename, std::string* resolvedPath) {
    std::string path;
    Cached* cached = findCached(filename, path);
    if (resolvedPath) *resolvedPath = path;
    if (!cached) return {};
    // If a type is registered after this file was cached, typesVersion_ moves on, say from 3 to 4,
    // and the next use resolves the tree again. Without this the tree could still refer to a
    // replaced or removed type.
    if (cached->resolved->typesVersion != typesVersion_) {
        cached->resolved->resolve(cached->document->root, *this, typesVersion_);
    }
    return {cached->document, cached->resolved};
}

// The result points into cache_ and must not be kept, as reset() would invalidate it; callers copy
// the shared pointers out at once. The resolved path is the key, so two names for one file share
// an entry. Failures are not cached: a bad file is tried and logged again at the next request.
LayoutLoader::Cached* LayoutLoader::findCached(const std::string& filename, std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    path = filename.empty() ? std::string() : files->fullPathForFilename(filename);
    if (path.empty()) {
        log("LayoutLoader: layout \"%s\" not found", filename.c_str());
        return nullptr;
    }
    auto cached = cache_.find(path);
    if (cached != cache_.end()) return &cached->second;

    // Sized and read by name: a cached path that has gone is resolved again.
    long size = files->getFileSize(filename);
    if (size >= 0) path = files->fullPathForFilename(filename);
    // Checked before reading, so that an oversized file is not pulled into memory. parse() tests
    // the size again on the bytes really read.
    if (size < 0 || static_cast<unsigned long>(size) > LayoutDocument::kMaxFileBytes) {
        log("LayoutLoader: layout \"%s\" not read: %s", filename.c_str(),
            size < 0 ? "unreadable" : "too large");
        return nullptr;
    }
    // The path may differ from the one looked up above. Without a second look, a file cached under
    // the new path would be parsed for nothing, since emplace keeps the existing entry.
    cached = cache_.find(path);
    if (cached != cache_.end()) return &cached->second;
    std::string text = files->getStringFromFile(path);
    std::string error;
    auto doc = LayoutDocument::parse(text.data(), text.size(), error);
    if (!doc) {
        log("LayoutLoader: layout \"%s\" refused: %s", filename.c_str(), error.c_str());
        return nullptr;
    }
    logIgnored(*doc, filename);
    return &cache_.emplace(path, Cached{doc, std::make_shared<ResolvedLayout>()}).first->second;
}

// An empty factory removes the reader; registering a name again replaces its factory.
void LayoutLoader::registerReader(const std::string& name, ReaderFactory factory) {
    if (factory) {
        readers_[name] = std::move(factory);
    } else {
        readers_.erase(name);
    }
}

bool LayoutLoader::hasReader(const std::string& name) const { return readers_.count(name) != 0; }

// Runs the factory at each call, so the factory decides whether readers are shared or new. An
// unknown name gives null.
NodeReader* LayoutLoader::findReader(const std::string& name) const {
    auto it = readers_.find(name);
    return it == readers_.end() ? nullptr : it->second();
}

// An empty factory removes the type, built-in ones included; those come back with reset(). A known
// name is replaced.
void LayoutLoader::registerNodeType(const std::string& type, NodeFactory factory, NodeApplier applier) {
    // Has to be cleared along with the change, as its pointers would dangle once a type is erased.
    recentTypes_.clear();
    ++typesVersion_;
    if (factory) {
        if (!applier) applier = &LayoutProperties::apply;
        types_[type] = {std::move(factory), std::move(applier), true};
    } else {
        types_.erase(type);
    }
}

// Though const, this may add to recentTypes_, a short list searched before types_. It takes the
// first kRecentTypes names found and evicts none until the types change. Unknown names are not
// remembered. The returned pointer holds only while the type stays registered.
const LayoutLoader::NodeType* LayoutLoader::findNodeType(const std::string& type) const {
    for (const auto& recent : recentTypes_) {
        if (recent.first == type) return recent.second;
    }
    auto it = types_.find(type);
    if (it == types_.end()) return nullptr;
    if (recentTypes_.size() < kRecentTypes) recentTypes_.emplace_back(type, &it->second);
    return &it->second;
}

}  // namespace engine
