#pragma once

namespace engine {

class Image;
class Node;
class Scene;

namespace utils {

// A picture of the node's content box at scale, drawn by the renderer: its content size times
// scale, rounded to whole pixels, transparent where nothing is drawn. The node's own transform is
// left out (its children keep theirs); its displayed colour and opacity stay. A hidden node gives
// a transparent picture. Null, with a log line, for no node, a size that rounds to zero, or one above
// Image::kMaxDimension. The image is autoreleased; save it with Image::saveToFile(path, false) to
// keep the alpha channel.
Image* captureNode(Node* node, float scale = 1.0f);

// What the screen shows of the scene: the director's visible area (origin and size, rounded to
// whole pixels) at scale, over opaque black. Null, with a log line, for no scene or a size out of
// range. Autoreleased.
Image* captureScene(Scene* scene, float scale = 1.0f);

}  // namespace utils
}  // namespace engine
