#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// A shader program: vertex and fragment source text, kept and never compiled (nothing is drawn).
// The uniforms the sources declare are listed, so callers and tests can see what a shader expects.
class GLProgram : public Ref {
public:
    // Cache keys of the standard programs the program cache always holds.
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR;
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;

    // Standard sources: position, texture coordinate and colour in; the texture sample tinted by
    // the colour out. The "no MVP" vertex shader takes positions already in clip space.
    static const char* const POSITION_TEXTURE_COLOR_VERT;
    static const char* const POSITION_TEXTURE_COLOR_NO_MVP_VERT;
    static const char* const POSITION_TEXTURE_COLOR_FRAG;

    struct Uniform {
        std::string type;  // "float", "vec2", "sampler2D" ...
        std::string name;
        bool operator==(const Uniform& o) const { return type == o.type && name == o.name; }
    };

    GLProgram() = default;

    // Null (and a log line) when a source is null or empty.
    static GLProgram* createWithByteArrays(const char* vertexSource, const char* fragmentSource);
    // The files are found through the file utilities and read as text; null when either is missing or empty.
    static GLProgram* createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    bool initWithByteArrays(const char* vertexSource, const char* fragmentSource);
    bool initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    bool init(const char* vertexSource, const char* fragmentSource) {
        return initWithByteArrays(vertexSource, fragmentSource);
    }

    const std::string& getVertexSource() const { return vertexSource_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }

    // Recorded only.
    bool link();
    bool isLinked() const { return linked_; }
    void use() { ++useCount_; }
    unsigned int getUseCount() const { return useCount_; }

    // Uniforms declared by either source, vertex shader first, each name once.
    const std::vector<Uniform>& getUniforms() const { return uniforms_; }
    bool hasUniform(const std::string& name) const;
    // "" when the sources do not declare it.
    std::string getUniformType(const std::string& name) const;

    // "uniform [precision] type name[, name ...];" declarations of a GLSL text, comments skipped.
    static std::vector<Uniform> parseUniforms(const std::string& source);

private:
    std::string vertexSource_;
    std::string fragmentSource_;
    std::vector<Uniform> uniforms_;
    bool linked_ = false;
    unsigned int useCount_ = 0;
};

}  // namespace engine
