#pragma once

#include <string>

#include "engine/3d/AABB.h"
#include "engine/3d/Mesh.h"
#include "engine/scene/Node.h"

namespace engine {

// A 3D model on the scene graph: a mesh from our own model file (see Mesh) with a pose, colour,
// opacity and a texture file. Nothing is drawn: the texture is only recorded (its file resolved
// through the search paths), and the mesh gives the model its boxes.
class Sprite3D : public Node {
public:
    // The model file by name through the search paths; null (logged) when it is missing or refused.
    static Sprite3D* create(const std::string& modelPath);
    bool initWithFile(const std::string& modelPath);

    // Records the texture's resolved file; a file that does not exist is logged and changes nothing.
    bool setTexture(const std::string& file);
    // The resolved texture file, empty until one is set.
    const std::string& getTextureFile() const { return textureFile_; }
    // The resolved model file.
    const std::string& getModelFile() const { return modelFile_; }
    const Mesh& getMesh() const { return mesh_; }

    // The mesh's box in the model's own space, and mapped into world space by its 3D transform.
    const AABB& getAABB() const { return mesh_.box; }
    AABB getWorldAABB() const { return mesh_.box.transformed(getNodeToWorldTransform3D()); }

private:
    Mesh mesh_;
    std::string modelFile_;
    std::string textureFile_;
};

}  // namespace engine
