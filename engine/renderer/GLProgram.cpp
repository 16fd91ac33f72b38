/*
 * Holds the built-in shader sources and turns GLSL text into a program object that knows its
 * uniforms. File loading feeds the same path as in-memory text: initWithFilenames reads both files
 * and passes them to initWithByteArrays, which stores the sources and fills uniforms_ through
 * parseUniforms. The name and type queries then search that list. Initialising again replaces the
 * sources, rebuilds the list and clears the linked flag, so link() has to be called after it.
 */
#include "engine/renderer/GLProgram.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "engine.PositionTextureColor";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "engine.PositionTextureColor_noMVP";

const char* const GLProgram::POSITION_TEXTURE_COLOR_VERT = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const GLProgram::POSITION_TEXTURE_COLOR_FRAG = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

namespace {

// Copies the source without its comments, so that a declaration that is commented out is not taken
// for a real one. An unterminated block comment swallows the rest of the text.
std::string withoutComments(const std::string& source) {
    std::string out;
    out.reserve(source.size());
    for (size_t i = 0; i < source.size();) {
        if (source.compare(i, 2, "//") == 0) {
            size_t end = source.find('\n', i);
            // Stops at the newline rather than after it, so the line break is copied and still
            // separates the words on either side.
            i = end == std::string::npos ? source.size() : end;
        } else if (source.compare(i, 2, "/*") == 0) {
            size_t end = source.find("*/", i + 2);
            i = end == std::string::npos ? source.size() : end + 2;
            out += ' ';
        } else {
            out += source[i++];
        }
    }
    return out;
}

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool isPrecision(const std::string& word) { return word == "lowp" || word == "mediump" || word == "highp"; }

}  // namespace

// Scans for the keyword, collects the words up to the next semicolon and pairs the first word that
// is not a precision with each later one. For example "uniform mediump float a[4], b;" gives the
// words mediump, float, a, b and so the entries {float, a} and {float, b}.
std::vector<GLProgram::Uniform> GLProgram::parseUniforms(const std::string& source) {
    std::vector<Uniform> found;
    std::string text = withoutComments(source);
    const std::string keyword = "uniform";
    for (size_t at = text.find(keyword); at != std::string::npos; at = text.find(keyword, at + keyword.size())) {
        bool startsWord = at == 0 || !isWordChar(text[at - 1]);
        size_t after = at + keyword.size();
        // The keyword has to stand alone: "myuniform" and "uniforms" are passed over, and the
        // search resumes just behind the match.
        if (!startsWord || after >= text.size() || isWordChar(text[after])) continue;
        size_t end = text.find(';', after);
        if (end == std::string::npos) break;
        // Words of the declaration; brackets (array sizes) are skipped.
        std::vector<std::string> words;
        std::string word;
        int depth = 0;
        // The range includes the semicolon, because a word is only stored when a character that is
        // not part of it follows.
        for (size_t i = after; i <= end; ++i) {
            char c = text[i];
            if (c == '[') ++depth;
            if (depth == 0 && isWordChar(c)) {
                word += c;
                continue;
            }
            if (c == ']' && depth > 0) --depth;
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        }
        size_t first = 0;
        while (first < words.size() && isPrecision(words[first])) ++first;
        // A type and at least one name are needed; a declaration with fewer words adds nothing.
        if (first + 1 >= words.size()) continue;
        for (size_t i = first + 1; i < words.size(); ++i) found.push_back({words[first], words[i]});
    }
    return found;
}

GLProgram* GLProgram::createWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    return createObject<GLProgram>(vertexSource, fragmentSource);
}

GLProgram* GLProgram::createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
    auto* program = new (std::nothrow) GLProgram();
    if (program && program->initWithFilenames(vertexFile, fragmentFile)) {
        program->autorelease();
        return program;
    }
    delete program;
    return nullptr;
}

// Both sources are checked before any field changes, so a refused call leaves the earlier sources
// and uniforms as they were.
bool GLProgram::initWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    if (!vertexSource || !*vertexSource || !fragmentSource || !*fragmentSource) {
        log("GLProgram: a shader source is missing");
        return false;
    }
    vertexSource_ = vertexSource;
    fragmentSource_ = fragmentSource;
    uniforms_.clear();
    linked_ = false;
    for (const std::string* source : {&vertexSource_, &fragmentSource_}) {
        for (Uniform& uniform : parseUniforms(*source)) {
            // The first declaration wins, so a uniform in both shaders keeps the vertex shader's
            // type and position.
            if (!hasUniform(uniform.name)) uniforms_.push_back(std::move(uniform));
        }
    }
    return true;
}

bool GLProgram::initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string vertex = files->getStringFromFile(vertexFile);
    std::string fragment = files->getStringFromFile(fragmentFile);
    if (vertex.empty()) log("GLProgram: cannot read shader \"%s\"", vertexFile.c_str());
    if (fragment.empty()) log("GLProgram: cannot read shader \"%s\"", fragmentFile.c_str());
    // An unreadable file arrives here as an empty string, which initWithByteArrays refuses.
    return initWithByteArrays(vertex.c_str(), fragment.c_str());
}

bool GLProgram::link() {
    linked_ = !vertexSource_.empty() && !fragmentSource_.empty();
    return linked_;
}

// Works because parseUniforms never stores an empty type, so an empty answer can only mean that
// the name is absent.
bool GLProgram::hasUniform(const std::string& name) const { return !getUniformType(name).empty(); }

std::string GLProgram::getUniformType(const std::string& name) const {
    for (const Uniform& uniform : uniforms_) {
        if (uniform.name == name) return uniform.type;
    }
    return {};
}

}  // namespace engine
