#include "engine/loader/LayoutLoader.h"

#include "engine/base/Log.h"
#include "engine/loader/LayoutBuilder.h"
#include "engine/loader/LayoutDocument.h"
#include "engine/loader/Timeline.h"
#include "engine/platform/FileUtils.h"
#include "engine/loader/LayoutNodeData.h"
#include "engine/loader/LayoutProperties.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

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

void LayoutLoader::registerBuiltInTypes() {
    // Each built-in type applies the members of its own kind directly, without asking the node.
    const NodeApplier node = &LayoutProperties::applyNode;
    types_["Node"] = {[](const LayoutNodeData&) -> Node* { return Node::create(); }, node};
    types_["Layer"] = {[](const LayoutNodeData&) -> Node* { return Layer::create(); }, node};
    types_["LayerColor"] = {[](const LayoutNodeData&) -> Node* { return LayerColor::create(); }, node};
    types_["Sprite"] = {
        [](const LayoutNodeData& d) -> Node* { return d.picture ? Sprite::create(*d.picture) : Sprite::create(); },
        [](Node* n, const LayoutNodeData& d) { LayoutProperties::applySprite(static_cast<Sprite*>(n), d); }};
    // Made with its text at once, so the text is measured once.
    types_["Label"] = {
        [](const LayoutNodeData& d) -> Node* {
            Label* label = Label::create();
            if (!label) return nullptr;
            if (d.fontSize) label->setFontSize(*d.fontSize);
            if (d.textArea) label->setDimensions(d.textArea->width, d.textArea->height);
            if (d.text) label->setString(*d.text);
            return label;
        },
        [](Node* n, const LayoutNodeData& d) { LayoutProperties::applyLabel(static_cast<Label*>(n), d); }};
}

void LayoutLoader::reset() {
    cache_.clear();
    readers_.clear();
    types_.clear();
    registerBuiltInTypes();
}

Node* LayoutLoader::createNode(const std::string& filename) {
    std::string path;
    auto doc = loadDocument(filename, &path);
    if (!doc) return nullptr;
    LayoutBuilder builder(*this);
    return builder.build(*doc, path, filename);
}

Node* LayoutLoader::createNodeFromData(const char* data, size_t size, const std::string& name) {
    auto doc = parseData(data, size, name);
    if (!doc) return nullptr;
    LayoutBuilder builder(*this);
    return builder.build(*doc, "", name);
}

Timeline* LayoutLoader::createTimelineFromData(const char* data, size_t size, const std::string& name) {
    auto doc = parseData(data, size, name);
    if (!doc) return nullptr;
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
    auto doc = loadDocument(filename);
    if (!doc) return nullptr;
    return Timeline::create(std::shared_ptr<const TimelineData>(doc, &doc->timeline));
}

std::shared_ptr<const LayoutDocument> LayoutLoader::loadDocument(const std::string& filename,
                                                                 std::string* resolvedPath) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = filename.empty() ? std::string() : files->fullPathForFilename(filename);
    if (resolvedPath) *resolvedPath = path;
    if (path.empty()) {
        log("LayoutLoader: layout \"%s\" not found", filename.c_str());
        return nullptr;
    }
    auto cached = cache_.find(path);
    if (cached != cache_.end()) return cached->second;

    long size = files->getFileSize(path);
    if (size < 0 || static_cast<unsigned long>(size) > LayoutDocument::kMaxFileBytes) {
        log("LayoutLoader: layout \"%s\" not read: %s", filename.c_str(),
            size < 0 ? "unreadable" : "too large");
        return nullptr;
    }
    std::string text = files->getStringFromFile(path);
    std::string error;
    auto doc = LayoutDocument::parse(text.data(), text.size(), error);
    if (!doc) {
        log("LayoutLoader: layout \"%s\" refused: %s", filename.c_str(), error.c_str());
        return nullptr;
    }
    logIgnored(*doc, filename);
    cache_.emplace(path, doc);
    return doc;
}

void LayoutLoader::registerReader(const std::string& name, ReaderFactory factory) {
    if (factory) {
        readers_[name] = std::move(factory);
    } else {
        readers_.erase(name);
    }
}

bool LayoutLoader::hasReader(const std::string& name) const { return readers_.count(name) != 0; }

NodeReader* LayoutLoader::findReader(const std::string& name) const {
    auto it = readers_.find(name);
    return it == readers_.end() ? nullptr : it->second();
}

void LayoutLoader::registerNodeType(const std::string& type, NodeFactory factory, NodeApplier applier) {
    if (factory) {
        if (!applier) applier = &LayoutProperties::apply;
        types_[type] = {std::move(factory), std::move(applier)};
    } else {
        types_.erase(type);
    }
}

const LayoutLoader::NodeType* LayoutLoader::findNodeType(const std::string& type) const {
    auto it = types_.find(type);
    return it == types_.end() ? nullptr : &it->second;
}

}  // namespace engine
