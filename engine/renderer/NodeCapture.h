#pragma once

namespace engine {

class Image;
class Node;

namespace utils {

// A picture of the node at scale: its content size times scale, rounded to whole pixels. Nothing
// is drawn; as a deterministic stand-in every pixel is the node's displayed colour at its
// displayed opacity (transparent when the node is invisible). Null, with a log line, for no node,
// a size that rounds to zero, or one above Image::kMaxDimension. The image is autoreleased; save it
// with Image::saveToFile(path, false) to keep the alpha channel.
Image* captureNode(Node* node, float scale = 1.0f);

}  // namespace utils
}  // namespace engine
