/*
 * Turns the bytes of a JSON layout into a LayoutDocument, checking values as it copies them.
 * parse() runs the JSON parser, then one Reader walks the nodes recursively from "root" and
 * afterwards reads the animations and tracks that stand beside it. That order matters, because a
 * track may point to its node by action tag, and the tags are gathered from the finished node
 * tree. Two kinds of failure run through the code: false with error_ still empty drops a single
 * value and counts it, while a filled error_ ends the whole read. The Reader's counters run over a
 * whole file, so one Reader serves one document.
 */
#include "engine/loader/LayoutDocument.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace engine {

namespace {

using Json = rapidjson::Value;

// Lets readMember switch on a member instead of comparing strings. A new member needs an entry
// here, a spelling in nodeKeys() and a case in readMember: without the spelling it is skipped as
// unknown, without the case it is counted as ignored.
enum class Key {
    Type, Name, File, Reader, Tag, ActionTag,
    Position, Anchor, Size, Scale, Rotation, Skew, ZOrder,
    Opacity, Color, Visible, CascadeOpacity, CascadeColor, FlipX, FlipY,
    Picture, Pressed, Disabled, Ball, Progress, Cross,
    Title, Text, Font, FontSize, TextColor, HAlign, VAlign, TextArea,
    TouchEnabled, Enabled, Bright, Swallow, IgnoreSize, Scale9, CapInsets, ClickCallback, TouchCallback,
    Clipping, BackgroundColor, BackgroundOpacity, Direction, ItemsMargin, Gravity, ScrollBar, Bounce,
    Inertia, InnerSize,
    Percent, MaxPercent, Selected, Placeholder, MaxLength,
    Children,
};

// The names match by exact spelling and case. The views point at string literals, so they stay
// valid as long as the static map, and a lookup does not have to build a std::string.
const std::unordered_map<std::string_view, Key>& nodeKeys() {
    static const std::unordered_map<std::string_view, Key> keys = {
        {"type", Key::Type}, {"name", Key::Name}, {"file", Key::File}, {"reader", Key::Reader},
        {"tag", Key::Tag}, {"actionTag", Key::ActionTag}, {"position", Key::Position},
        {"anchor", Key::Anchor}, {"size", Key::Size}, {"scale", Key::Scale}, {"rotation", Key::Rotation},
        {"skew", Key::Skew}, {"zOrder", Key::ZOrder}, {"opacity", Key::Opacity}, {"color", Key::Color},
        {"visible", Key::Visible}, {"cascadeOpacity", Key::CascadeOpacity},
        {"cascadeColor", Key::CascadeColor}, {"flipX", Key::FlipX}, {"flipY", Key::FlipY},
        {"picture", Key::Picture}, {"pressed", Key::Pressed}, {"disabled", Key::Disabled},
        {"ball", Key::Ball}, {"progress", Key::Progress}, {"cross", Key::Cross},
        {"title", Key::Title}, {"text", Key::Text}, {"font", Key::Font}, {"fontSize", Key::FontSize},
        {"textColor", Key::TextColor}, {"hAlign", Key::HAlign}, {"vAlign", Key::VAlign},
        {"textArea", Key::TextArea}, {"touchEnabled", Key::TouchEnabled}, {"enabled", Key::Enabled},
        {"bright", Key::Bright}, {"swallow", Key::Swallow}, {"ignoreSize", Key::IgnoreSize},
        {"scale9", Key::Scale9}, {"capInsets", Key::CapInsets}, {"clickCallback", Key::ClickCallback},
        {"touchCallback", Key::TouchCallback}, {"clipping", Key::Clipping},
        {"backgroundColor", Key::BackgroundColor}, {"backgroundOpacity", Key::BackgroundOpacity},
        {"direction", Key::Direction}, {"itemsMargin", Key::ItemsMargin}, {"gravity", Key::Gravity},
        {"scrollBar", Key::ScrollBar}, {"bounce", Key::Bounce}, {"inertia", Key::Inertia},
        {"innerSize", Key::InnerSize}, {"percent", Key::Percent}, {"maxPercent", Key::MaxPercent},
        {"selected", Key::Selected}, {"placeholder", Key::Placeholder}, {"maxLength", Key::MaxLength},
        {"children", Key::Children},
    };
    return keys;
}

// Compares whole strings with their case, so "Vertical" does not pass for "vertical".
bool oneOf(const std::string& s, std::initializer_list<const char*> allowed) {
    return std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return s == a; });
}

// Typed readers: true and `out` set when the value has the right type and range.
bool readNumber(const Json& v, float& out) {
    if (!v.IsNumber()) return false;
    double d = v.GetDouble();
    // The bound is tested on the double, before narrowing, because converting a value outside the
    // float range, such as 1e300, is undefined. With a bound of 1e9, both 1e9 and -1e9 pass and
    // 1.5e9 does not.
    if (!std::isfinite(d) || std::fabs(d) > LayoutDocument::kMaxMagnitude) return false;
    out = static_cast<float>(d);
    return true;
}

// Both bounds are inclusive. IsInt goes by how the number was parsed: 5 passes, while 5.0 is a
// double and 3000000000 does not fit an int, so both are refused.
bool readInt(const Json& v, int lo, int hi, int& out) {
    if (!v.IsInt()) return false;
    int i = v.GetInt();
    if (i < lo || i > hi) return false;
    out = i;
    return true;
}

// When the second number is bad, `a` may already be written. Callers therefore pass a temporary
// that they throw away on false.
bool readPair(const Json& v, float& a, float& b) {
    return v.IsArray() && v.Size() == 2 && readNumber(v[0], a) && readNumber(v[1], b);
}

// Takes exactly three whole numbers from 0 to 255: [255, 128, 0] passes, [1.0, 0.5, 0] does not,
// because 1.0 is no integer. `out` is written only after all three have passed.
bool readColor(const Json& v, Color3B& out) {
    int c[3];
    if (!v.IsArray() || v.Size() != 3) return false;
    for (rapidjson::SizeType i = 0; i < 3; ++i) {
        if (!readInt(v[i], 0, 255, c[i])) return false;
    }
    out = Color3B(static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2]));
    return true;
}

template <class E>
bool readEnum(const Json& v, std::initializer_list<std::pair<const char*, E>> names, E& out) {
    // The comparison below uses the length from the JSON, so a string with an embedded zero
    // character does not match the shorter name before it. A name that is not listed leaves `out`
    // untouched.
    if (!v.IsString()) return false;
    for (const auto& [name, value] : names) {
        if (std::string_view(v.GetString(), v.GetStringLength()) == name) {
            out = value;
            return true;
        }
    }
    return false;
}

// Holds what one read accumulates: the counts checked against the limits, the path of node names,
// the action tags and the fatal error. It writes straight into the document it was given, which
// must outlive it and may be left half filled by a failed read.
class Reader {
public:
    explicit Reader(LayoutDocument& doc) : doc_(doc) {}

    bool readNode(const Json& json, LayoutNodeData& node, int depth);
    void readTimeline(const Json& json);
    const std::string& error() const { return error_; }

private:
    bool readMember(Key key, const Json& v, LayoutNodeData& node, int depth);
    bool readTrack(const Json& json, TimelineData::Track& track);
    bool readKeyFrame(const Json& json, TimelineData::Property property, TimelineData::KeyFrame& frame);
    // Only the first ignored member is described, so the node path is only made for it.
    void ignoreInNode(const std::string& what) {
        if (doc_.ignoredMembers > 0) return ignore(std::string());
        std::string path;
        // A node "ok" inside the root "menu" is reported as "/menu/ok".
        for (const std::string* name : names_) path += "/" + *name;
        ignore("node \"" + path + "\" " + what);
    }
    void ignore(const std::string& where) {
        // The count is tested before it goes up, so only the first call stores its text. That is
        // why ignoreInNode may pass an empty string later on.
        if (doc_.ignoredMembers++ == 0) doc_.firstIgnored = where;
    }
    void collectActionTags(const LayoutNodeData& node);

    // Reads into a fresh value and copies it to the field only on success, so `read` may fail
    // halfway without harm to the field. If a member is given twice and the second value is bad,
    // the first one stays.
    template <class T, class F>
    bool set(std::optional<T>& field, F read) {
        T value{};
        if (!read(value)) return false;
        field = value;
        return true;
    }
    static bool setString(std::optional<std::string>& field, const Json& v) {
        if (!v.IsString()) return false;
        field = std::string(v.GetString(), v.GetStringLength());
        return true;
    }
    // The field keeps the spelling itself rather than an enum value; once set here, it holds one
    // of `allowed`.
    static bool setChoice(std::optional<std::string>& field, const Json& v,
                          std::initializer_list<const char*> allowed) {
        if (!v.IsString()) return false;
        std::string s(v.GetString(), v.GetStringLength());
        if (!oneOf(s, allowed)) return false;
        field = std::move(s);
        return true;
    }
    static bool setBool(std::optional<bool>& field, const Json& v) {
        if (!v.IsBool()) return false;
        field = v.GetBool();
        return true;
    }
    bool setNumber(std::optional<float>& field, const Json& v) {
        return set(field, [&](float& f) { return readNumber(v, f); });
    }
    bool setPair(std::optional<Vec2>& field, const Json& v) {
        return set(field, [&](Vec2& p) { return readPair(v, p.x, p.y); });
    }
    bool setSize(std::optional<Size>& field, const Json& v) {
        return set(field, [&](Size& s) {
            // Zero is a valid side, a negative one is not: [100, 0] is taken, [100, -1] is dropped
            // as a whole.
            return readPair(v, s.width, s.height) && s.width >= 0.0f && s.height >= 0.0f;
        });
    }
    bool setColor(std::optional<Color3B>& field, const Json& v) {
        return set(field, [&](Color3B& c) { return readColor(v, c); });
    }

    LayoutDocument& doc_;
    // Filled only where a limit of the file is broken: nesting depth, node count or key frame
    // count.
    std::string error_;
    int nodes_ = 0;
    int keyFrames_ = 0;
    // Action tag to node name. Filled once by collectActionTags, before the first track is read.
    std::unordered_map<int, std::string> actionTagNames_;
    // These point into nodes still under construction. They hold because a child is finished and
    // its name popped before the parent's list of children grows again.
    std::vector<const std::string*> names_;  // of the nodes being read, outermost first
};

// Fills `node` from its JSON object through readMember, which calls back here for the children.
// `json` must be an object; parse() and the children loop check that first. False is returned only
// with error_ set, and the caller must then give up too.
bool Reader::readNode(const Json& json, LayoutNodeData& node, int depth) {
    // The root arrives with depth 1, so a node at depth 64 is still read and a child at 65 ends
    // the read. This also bounds the recursion, here and in collectActionTags.
    if (depth > LayoutDocument::kMaxDepth) {
        error_ = "nodes nested deeper than " + std::to_string(LayoutDocument::kMaxDepth);
        return false;
    }
    // Counted before the test: 10000 nodes pass, the next one fails the file.
    if (++nodes_ > LayoutDocument::kMaxNodes) {
        error_ = "more than " + std::to_string(LayoutDocument::kMaxNodes) + " nodes";
        return false;
    }
    // The name first, so that ignored members can be reported by node name.
    auto name = json.FindMember("name");
    if (name != json.MemberEnd() && name->value.IsString()) {
        node.name.assign(name->value.GetString(), name->value.GetStringLength());
    }
    names_.push_back(&node.name);
    const auto& keys = nodeKeys();
    // Members are taken in file order, so of a repeated member the last good value wins. The name
    // is the exception, as FindMember has picked its first occurrence, and a second "children"
    // array adds to the first.
    for (auto m = json.MemberBegin(); m != json.MemberEnd(); ++m) {
        auto key = keys.find(std::string_view(m->name.GetString(), m->name.GetStringLength()));
        if (key == keys.end()) continue;  // unknown members are comments or future use
        if (!readMember(key->second, m->value, node, depth)) {
            // With error_ empty, just this member was unusable and the loop goes on. Otherwise a
            // limit was broken, perhaps many levels down, and each level passes the failure up.
            if (!error_.empty()) return false;
            ignoreInNode(std::string("member \"") + m->name.GetString() + "\"");
        }
    }
    // The early return in the loop leaves the name on the list, but by then the read has failed
    // and no further path is made.
    names_.pop_back();
    return true;
}

bool Reader::readMember(Key key, const Json& v, LayoutNodeData& n, int depth) {
    const float max = LayoutDocument::kMaxMagnitude;
    switch (key) {
        case Key::Type:
            // An empty type counts as a bad value, unlike an empty file or reader name, which is
            // stored.
            if (!v.IsString() || v.GetStringLength() == 0) return false;
            n.type.assign(v.GetString(), v.GetStringLength());
            return true;
        // Nothing is stored here; the check only makes a name that is not a string count as
        // ignored.
        case Key::Name: return v.IsString();  // read first, in readNode
        case Key::File:
            if (!v.IsString()) return false;
            n.file.assign(v.GetString(), v.GetStringLength());
            return true;
        case Key::Reader:
            if (!v.IsString()) return false;
            n.reader.assign(v.GetString(), v.GetStringLength());
            return true;
        // Takes the full int range, so negative tags are valid.
        case Key::Tag: return set(n.tag, [&](int& i) { return readInt(v, INT_MIN, INT_MAX, i); });
        case Key::ActionTag: return set(n.actionTag, [&](int& i) { return readInt(v, INT_MIN, INT_MAX, i); });
        case Key::Position: return setPair(n.position, v);
        case Key::Anchor: return setPair(n.anchor, v);
        case Key::Size: return setSize(n.size, v);
        case Key::Scale:
            return set(n.scale, [&](Vec2& s) {
                // A single number scales both axes: 2 becomes (2, 2), while [2, 0.5] sets them
                // apart. A failed readNumber writes nothing, so the pair can be tried next.
                if (readNumber(v, s.x)) {
                    s.y = s.x;
                    return true;
                }
                return readPair(v, s.x, s.y);
            });
        case Key::Rotation: return setNumber(n.rotation, v);
        case Key::Skew: return setPair(n.skew, v);
        // Values out of range are dropped, not clamped: 1000001 leaves the field as it was.
        case Key::ZOrder: return set(n.zOrder, [&](int& i) { return readInt(v, -1000000, 1000000, i); });
        case Key::Opacity: return set(n.opacity, [&](int& i) { return readInt(v, 0, 255, i); });
        case Key::Color: return setColor(n.color, v);
        case Key::Visible: return setBool(n.visible, v);
        case Key::CascadeOpacity: return setBool(n.cascadeOpacity, v);
        case Key::CascadeColor: return setBool(n.cascadeColor, v);
        case Key::FlipX: return setBool(n.flipX, v);
        case Key::FlipY: return setBool(n.flipY, v);
        case Key::Picture: return setString(n.picture, v);
        case Key::Pressed: return setString(n.pressedPicture, v);
        case Key::Disabled: return setString(n.disabledPicture, v);
        case Key::Ball: return setString(n.ballPicture, v);
        case Key::Progress: return setString(n.progressPicture, v);
        case Key::Cross: return setString(n.crossPicture, v);
        case Key::Title: return setString(n.title, v);
        case Key::Text: return setString(n.text, v);
        case Key::Font: return setString(n.font, v);
        case Key::FontSize:
            // The test runs on the narrowed float, so a positive number too small for it, such as
            // 1e-60, has become 0 and is refused.
            return set(n.fontSize, [&](float& f) { return readNumber(v, f) && f > 0.0f && f <= 10000.0f; });
        case Key::TextColor: return setColor(n.textColor, v);
        case Key::HAlign:
            return set(n.hAlign, [&](TextHAlignment& a) {
                return readEnum(v, {{"left", TextHAlignment::LEFT}, {"center", TextHAlignment::CENTER},
                                    {"right", TextHAlignment::RIGHT}}, a);
            });
        case Key::VAlign:
            return set(n.vAlign, [&](TextVAlignment& a) {
                return readEnum(v, {{"top", TextVAlignment::TOP}, {"center", TextVAlignment::CENTER},
                                    {"bottom", TextVAlignment::BOTTOM}}, a);
            });
        case Key::TextArea: return setSize(n.textArea, v);
        case Key::TouchEnabled: return setBool(n.touchEnabled, v);
        case Key::Enabled: return setBool(n.enabled, v);
        case Key::Bright: return setBool(n.bright, v);
        case Key::Swallow: return setBool(n.swallow, v);
        case Key::IgnoreSize: return setBool(n.ignoreSize, v);
        case Key::Scale9: return setBool(n.scale9, v);
        case Key::CapInsets:
            return set(n.capInsets, [&](Rect& r) {
                if (!v.IsArray() || v.Size() != 4) return false;
                float f[4];
                for (rapidjson::SizeType i = 0; i < 4; ++i) {
                    if (!readNumber(v[i], f[i])) return false;
                }
                r = Rect(f[0], f[1], f[2], f[3]);
                // The rectangle is already assigned at this point, but set() discards it when this
                // is false. The first two numbers may be negative, the last two may not: [0, 0,
                // -1, 10] is dropped.
                return f[2] >= 0.0f && f[3] >= 0.0f;
            });
        case Key::ClickCallback: return setString(n.clickCallback, v);
        case Key::TouchCallback: return setString(n.touchCallback, v);
        case Key::Clipping: return setBool(n.clipping, v);
        case Key::BackgroundColor: return setColor(n.backgroundColor, v);
        case Key::BackgroundOpacity: return set(n.backgroundOpacity, [&](int& i) { return readInt(v, 0, 255, i); });
        case Key::Direction: return setChoice(n.direction, v, {"vertical", "horizontal", "both"});
        case Key::ItemsMargin:
            return set(n.itemsMargin, [&](float& f) { return readNumber(v, f) && f >= 0.0f; });
        case Key::Gravity:
            return setChoice(n.gravity, v, {"left", "right", "centerHorizontal", "top", "bottom", "centerVertical"});
        case Key::ScrollBar: return setBool(n.scrollBar, v);
        case Key::Bounce: return setBool(n.bounce, v);
        case Key::Inertia: return setBool(n.inertia, v);
        case Key::InnerSize: return setSize(n.innerSize, v);
        case Key::Percent:
            return set(n.percent, [&](float& f) { return readNumber(v, f) && f >= 0.0f && f <= max; });
        // Zero is refused as a maximum though it is valid as a percent. The two members are
        // checked apart from each other, so a percent above the maximum is kept as given.
        case Key::MaxPercent:
            return set(n.maxPercent, [&](float& f) { return readNumber(v, f) && f > 0.0f && f <= max; });
        case Key::Selected: return setBool(n.selected, v);
        case Key::Placeholder: return setString(n.placeholder, v);
        case Key::MaxLength: return set(n.maxLength, [&](int& i) { return readInt(v, 0, 1000000, i); });
        case Key::Children:
            if (!v.IsArray()) return false;
            // Room for the whole array up front means finished subtrees are not moved while their
            // siblings are added.
            n.children.reserve(v.Size());
            for (const Json& child : v.GetArray()) {
                if (!child.IsObject()) {
                    // A stray entry costs only itself: it is counted as ignored, takes no place in
                    // the list and does not count as a node.
                    ignoreInNode("child that is not an object");
                    continue;
                }
                // The child is built in place. The reference to it stays valid during the
                // recursion, because nothing is added to this list until readNode returns.
                n.children.emplace_back();
                if (!readNode(child, n.children.back(), depth + 1)) return false;
            }
            return true;
    }
    // Reached only by a Key that has no case above.
    return false;
}

// Visits a node before its children and a whole subtree before the next sibling, which settles
// what "first" means for a repeated tag. emplace leaves an entry that exists alone.
void Reader::collectActionTags(const LayoutNodeData& node) {
    if (node.actionTag) actionTagNames_.emplace(*node.actionTag, node.name);  // the first one wins
    for (const auto& child : node.children) collectActionTags(child);
}

// The property decides which JSON type is accepted and where the value goes: numbers, opacity and
// visibility into the floats, a picture name into its own string. A false return may leave the
// frame partly filled; readTrack then drops it.
bool Reader::readKeyFrame(const Json& json, TimelineData::Property property, TimelineData::KeyFrame& frame) {
    if (!json.IsObject()) return false;
    auto f = json.FindMember("frame");
    auto v = json.FindMember("value");
    if (f == json.MemberEnd() || v == json.MemberEnd()) return false;
    if (!readInt(f->value, 0, LayoutDocument::kMaxFrame, frame.frame)) return false;
    const Json& value = v->value;
    using P = TimelineData::Property;
    switch (property) {
        case P::Position: return readPair(value, frame.x, frame.y);
        case P::Scale:
            // As with a node's scale, 1.5 stands for [1.5, 1.5].
            if (readNumber(value, frame.x)) {
                frame.y = frame.x;
                return true;
            }
            return readPair(value, frame.x, frame.y);
        case P::Rotation: return readNumber(value, frame.x);
        case P::Opacity: {
            // Read as an int first, so a fraction such as 127.5 is refused, just as for a node's
            // opacity.
            int o = 0;
            if (!readInt(value, 0, 255, o)) return false;
            frame.x = static_cast<float>(o);
            return true;
        }
        case P::Visible:
            if (!value.IsBool()) return false;
            frame.x = value.GetBool() ? 1.0f : 0.0f;
            return true;
        case P::Picture:
            if (!value.IsString()) return false;
            frame.picture.assign(value.GetString(), value.GetStringLength());
            return true;
    }
    return false;
}

// False means the track cannot be used: it names no node or property that can be found, or no key
// frame is left. Only the key frame limit sets error_ as well.
bool Reader::readTrack(const Json& json, TimelineData::Track& track) {
    if (!json.IsObject()) return false;
    auto node = json.FindMember("node");
    auto tag = json.FindMember("actionTag");
    // A node name wins over an action tag and is taken as written, without a look at whether the
    // tree has such a node. The tag is the fallback, also when "node" is present but no string,
    // and it has to match one found in the tree.
    if (node != json.MemberEnd() && node->value.IsString()) {
        track.node.assign(node->value.GetString(), node->value.GetStringLength());
    } else if (tag != json.MemberEnd() && tag->value.IsInt()) {
        auto found = actionTagNames_.find(tag->value.GetInt());
        if (found == actionTagNames_.end()) return false;
        track.node = found->second;
    } else {
        return false;
    }
    static const std::unordered_map<std::string_view, TimelineData::Property> properties = {
        {"position", TimelineData::Property::Position}, {"scale", TimelineData::Property::Scale},
        {"rotation", TimelineData::Property::Rotation}, {"opacity", TimelineData::Property::Opacity},
        {"visible", TimelineData::Property::Visible},   {"picture", TimelineData::Property::Picture},
    };
    auto property = json.FindMember("property");
    if (property == json.MemberEnd() || !property->value.IsString()) return false;
    auto p = properties.find(std::string_view(property->value.GetString(), property->value.GetStringLength()));
    if (p == properties.end()) return false;
    // Must be known before the frames are read, because readKeyFrame checks each value against it.
    track.property = p->second;

    auto frames = json.FindMember("frames");
    if (frames == json.MemberEnd() || !frames->value.IsArray()) return false;
    for (const Json& f : frames->value.GetArray()) {
        // Counts across all tracks of the file and before the frame is checked, so bad key frames
        // use up the limit too.
        if (++keyFrames_ > LayoutDocument::kMaxKeyFrames) {
            error_ = "more than " + std::to_string(LayoutDocument::kMaxKeyFrames) + " key frames";
            return false;
        }
        TimelineData::KeyFrame frame;
        if (readKeyFrame(f, track.property, frame)) {
            track.frames.push_back(std::move(frame));
        } else {
            ignore("key frame of \"" + track.node + "\"");
        }
    }
    // Sorted by frame; of two key frames on one frame the later in the file wins.
    std::stable_sort(track.frames.begin(), track.frames.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    std::vector<TimelineData::KeyFrame> unique;
    unique.reserve(track.frames.size());
    // Equal frames are neighbours in file order here, so replacing the last entry keeps the later
    // one. Frames 10 (a), 0 (b), 10 (c) sort to 0 (b), 10 (a), 10 (c) and end as 0 (b), 10 (c).
    // Frame numbers are strictly rising afterwards.
    for (auto& f : track.frames) {
        if (!unique.empty() && unique.back().frame == f.frame) {
            unique.back() = std::move(f);
        } else {
            unique.push_back(std::move(f));
        }
    }
    track.frames = std::move(unique);
    // A track without frames is refused, which lets readTimeline call back() on the frames
    // unchecked.
    return !track.frames.empty();
}

// Takes the top-level object, not the root node, and needs doc_.root to be complete. The three
// members it looks for are optional. It returns nothing, so the caller has to ask error() whether
// a limit was broken.
void Reader::readTimeline(const Json& json) {
    TimelineData& t = doc_.timeline;
    collectActionTags(doc_.root);
    // The highest frame among accepted animations and tracks, used as the duration when the file
    // gives no good one.
    int last = 0;
    auto animations = json.FindMember("animations");
    if (animations != json.MemberEnd()) {
        if (!animations->value.IsArray()) {
            ignore("\"animations\"");
        } else {
            for (const Json& a : animations->value.GetArray()) {
                TimelineData::Animation anim;
                auto name = a.IsObject() ? a.FindMember("name") : a.MemberEnd();
                auto start = a.IsObject() ? a.FindMember("start") : a.MemberEnd();
                auto end = a.IsObject() ? a.FindMember("end") : a.MemberEnd();
                if (!a.IsObject() || name == a.MemberEnd() || !name->value.IsString() || start == a.MemberEnd() ||
                    end == a.MemberEnd() || !readInt(start->value, 0, LayoutDocument::kMaxFrame, anim.start) ||
                    !readInt(end->value, anim.start, LayoutDocument::kMaxFrame, anim.end)) {
                    ignore("animation entry");
                    continue;
                }
                anim.name.assign(name->value.GetString(), name->value.GetStringLength());
                // anim.end is not below anim.start, because the start served as lower bound when
                // the end was read: 30 to 30 passes, 30 to 20 does not.
                last = std::max(last, anim.end);
                t.animations.push_back(std::move(anim));
            }
        }
    }
    auto tracks = json.FindMember("timelines");
    if (tracks != json.MemberEnd()) {
        if (!tracks->value.IsArray()) {
            ignore("\"timelines\"");
        } else {
            for (const Json& j : tracks->value.GetArray()) {
                TimelineData::Track track;
                if (readTrack(j, track)) {
                    last = std::max(last, track.frames.back().frame);
                    t.tracks.push_back(std::move(track));
                } else {
                    // A track that is merely unusable is counted, and the next one is read. If its
                    // only key frame was bad, the count goes up twice, once for the key frame and
                    // once for the track.
                    if (!error_.empty()) return;
                    ignore("timeline entry");
                }
            }
        }
    }
    t.duration = last;
    auto duration = json.FindMember("duration");
    if (duration != json.MemberEnd()) {
        int d = 0;
        if (readInt(duration->value, 0, LayoutDocument::kMaxFrame, d)) {
            // The file's own value wins even when it is shorter. With an animation ending at 60
            // and a last key frame at 90 the duration is 90, but "duration": 40 makes it 40, and
            // the later key frames stay in the data.
            t.duration = d;
        } else {
            ignore("\"duration\"");
        }
    }
}

}  // namespace

// Refuses in steps, from the cheapest check to the most costly. `error` is written only on
// refusal, and the result is const so that several users can share it.
std::shared_ptr<const LayoutDocument> LayoutDocument::parse(const char* data, size_t size, std::string& error) {
    // The limit is 4 << 20, so 4194304 bytes still pass; one more is refused before the parser
    // does any work.
    if (size > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return nullptr;
    }
    rapidjson::Document json;
    // Iterative parsing keeps deep nesting off the stack; the encoding is checked because names and
    // texts go straight into nodes.
    json.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(data, size);
    if (json.HasParseError()) {
        error = std::string("not JSON: ") + rapidjson::GetParseError_En(json.GetParseError()) + " at offset " +
                std::to_string(json.GetErrorOffset());
        return nullptr;
    }
    if (!json.IsObject()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto root = json.FindMember("root");
    if (root == json.MemberEnd() || !root->value.IsObject()) {
        error = "no \"root\" node object";
        return nullptr;
    }
    auto doc = std::make_shared<LayoutDocument>();
    Reader reader(*doc);
    if (!reader.readNode(root->value, doc->root, 1)) {
        error = reader.error();
        return nullptr;
    }
    reader.readTimeline(json);
    // A broken limit in the timeline refuses the whole file, even though the node tree was read in
    // full.
    if (!reader.error().empty()) {
        error = reader.error();
        return nullptr;
    }
    return doc;
}

}  // namespace engine
