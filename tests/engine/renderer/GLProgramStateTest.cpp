/*
 * Tests shader programs, the cache that keeps them by name, and the states that record uniform
 * values for a program. Programs are built from source text and list the uniforms found there; a
 * state refers to a program and stores values by name, and a node holds a state. Objects are
 * reference counted: a turn of the director's main loop gives up the reference that came with
 * creation, after which the counts show just the real holders. The cache is shared by the process
 * and is reset after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/Node.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::GLProgram;
using engine::GLProgramCache;
using engine::GLProgramState;
using engine::RefPtr;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

// Each declaration tests a different point of the uniform parser: a comment after it, a precision
// qualifier, two names in one statement, a declaration that is commented out, and an array.
const char* kOutline = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform float outlineSize;      // width in pixels
uniform vec3 outlineColor;
uniform highp vec2 textureSize;
uniform vec3 foregroundColor, unusedColor;
/* uniform vec4 commentedOut; */
uniform float weights[4];
void main() { gl_FragColor = vec4(outlineColor, 1.0); }
)";

class GLProgramStateTest : public ::testing::Test {
protected:
    void TearDown() override {
        GLProgramCache::getInstance()->reset();
        engine::Director::getInstance()->reset();
    }
    GLProgramCache* cache_ = GLProgramCache::getInstance();
};

TEST_F(GLProgramStateTest, ProgramListsTheUniformsItsSourcesDeclare) {
    GLProgram* program = GLProgram::createWithByteArrays(GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT, kOutline);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->getVertexSource(), GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT);
    EXPECT_EQ(program->getFragmentSource(), kOutline);
    // In the order of declaration. The precision qualifier and the array size are left out, and
    // the statement with two names gives two entries of the same type.
    const std::vector<GLProgram::Uniform> expected = {
        {"float", "outlineSize"}, {"vec3", "outlineColor"}, {"vec2", "textureSize"},
        {"vec3", "foregroundColor"}, {"vec3", "unusedColor"}, {"float", "weights"},
    };
    EXPECT_EQ(program->getUniforms(), expected);
    EXPECT_FALSE(program->hasUniform("commentedOut"));
    EXPECT_EQ(program->getUniformType("textureSize"), "vec2");

    GLProgram* standard = cache_->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    ASSERT_NE(standard, nullptr);
    EXPECT_TRUE(standard->hasUniform("u_MVPMatrix"));
    EXPECT_TRUE(standard->hasUniform("u_texture"));
    EXPECT_TRUE(standard->isLinked());
}

TEST_F(GLProgramStateTest, ProgramNeedsBothSources) {
    // Keeps the expected error messages out of the test output and allows the last line to check
    // that something was reported.
    testing::internal::CaptureStderr();
    EXPECT_EQ(GLProgram::createWithByteArrays(GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT, ""), nullptr);
    EXPECT_EQ(GLProgram::createWithByteArrays(nullptr, kOutline), nullptr);
    EXPECT_EQ(GLProgram::createWithFilenames("nope.vsh", "nope.fsh"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

TEST_F(GLProgramStateTest, ProgramFromFilesFoundThroughTheSearchPaths) {
    const std::string dir = testing_support::TempFolder::make("orrin-shader");
    ASSERT_FALSE(dir.empty());
    // The programs are asked for as Shaders/..., so they are found only if the search path res is
    // joined to the resource root.
    fs::create_directories(dir + "res/Shaders");
    std::ofstream(dir + "res/Shaders/plain.vsh") << GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT;
    std::ofstream(dir + "res/Shaders/outline.fsh") << kOutline;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(dir);
    files->addSearchPath("res");
    GLProgram* program = GLProgram::createWithFilenames("Shaders/plain.vsh", "Shaders/outline.fsh");
    // Cleans up before the assertion, which would otherwise leave the shared FileUtils pointing at
    // this folder on failure. The checks below also show that the program keeps its source text
    // after the files are gone.
    files->reset();
    fs::remove_all(dir);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->getFragmentSource(), kOutline);
    EXPECT_TRUE(program->hasUniform("outlineSize"));
}

TEST_F(GLProgramStateTest, CacheHoldsStandardProgramsAndOthersByKey) {
    EXPECT_NE(cache_->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP), nullptr);
    EXPECT_EQ(cache_->getGLProgram("shaderNameStroke"), nullptr);

    GLProgram* program = GLProgram::createWithByteArrays(GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT, kOutline);
    cache_->addGLProgram(program, "shaderNameStroke");
    // Ends the reference from creation, so the count of 1 below is the cache's own and proves that
    // adding a program retains it.
    engine::Director::getInstance()->mainLoop(1.0f / 64);
    EXPECT_EQ(cache_->getGLProgram("shaderNameStroke"), program);
    EXPECT_EQ(program->getReferenceCount(), 1u);
    EXPECT_TRUE(program->isLinked());

    // Keeps the program alive after the cache lets go of it, so that its count can still be read:
    // 2 with the cache, 1 once replaced.
    RefPtr<GLProgram> watch(program);
    GLProgram* replacement = GLProgram::createWithByteArrays(GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT, kOutline);
    cache_->addGLProgram(replacement, "shaderNameStroke");
    EXPECT_EQ(cache_->getGLProgram("shaderNameStroke"), replacement);
    EXPECT_EQ(program->getReferenceCount(), 1u) << "the replaced program is released";

    cache_->reset();
    EXPECT_EQ(cache_->getGLProgram("shaderNameStroke"), nullptr);
    // A reset drops the programs that were added, while the standard ones can still be had by
    // name.
    EXPECT_NE(cache_->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP), nullptr);
}

TEST_F(GLProgramStateTest, UniformsAreRecordedByNameAndType) {
    GLProgram* program = GLProgram::createWithByteArrays(GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT, kOutline);
    GLProgramState* state = GLProgramState::create(program);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getGLProgram(), program);
    state->setUniformFloat("outlineSize", 10.0f);
    state->setUniformVec3("outlineColor", Vec3(0, 1, 0));
    state->setUniformVec2("textureSize", Vec2(158, 78));
    state->setUniformVec3("foregroundColor", Vec3(1, 1, 1));
    state->setUniformVec4("tint", Vec4(0.1f, 0.2f, 0.3f, 0.4f));
    state->setUniformInt("mode", 3);
    state->setUniformFloat("outlineSize", 12.5f);  // a later value replaces the earlier

    // Names stand in the order they were first set. outlineSize was set again last and still comes
    // first, without a second entry.
    EXPECT_EQ(state->getUniformNames(),
              (std::vector<std::string>{"outlineSize", "outlineColor", "textureSize", "foregroundColor", "tint", "mode"}));
    // The typed getters return an optional, so this comparison fails both for a wrong value and
    // for a missing one.
    EXPECT_EQ(state->getUniformFloat("outlineSize"), 12.5f);
    EXPECT_EQ(state->getUniformVec3("outlineColor"), Vec3(0, 1, 0));
    EXPECT_EQ(state->getUniformVec2("textureSize"), Vec2(158, 78));
    EXPECT_EQ(state->getUniformVec4("tint"), Vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(state->getUniformInt("mode"), 3);
    // Wrong type or never set reads as nothing.
    EXPECT_FALSE(state->getUniformVec2("outlineSize").has_value());
    EXPECT_FALSE(state->getUniformFloat("absent").has_value());
    // The untyped getter returns a pointer and signals a missing name with null, unlike the
    // optionals above.
    EXPECT_EQ(state->getUniformValue("absent"), nullptr);
    // "tint" is recorded though the program does not declare it.
    EXPECT_FALSE(program->hasUniform("tint"));

    EXPECT_EQ(GLProgramState::create(nullptr), nullptr);
}

TEST_F(GLProgramStateTest, ClonesAreIndependentAndSharedStatesAreShared) {
    GLProgram* program = GLProgram::createWithByteArrays(GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT, kOutline);
    GLProgramState* state = GLProgramState::create(program);
    state->setUniformFloat("outlineSize", 10.0f);
    GLProgramState* copy = state->clone();
    // Changing the copy must leave the 10 in the original alone. The values are separate, while
    // the program is the same object in both.
    copy->setUniformFloat("outlineSize", 2.0f);
    EXPECT_EQ(state->getUniformFloat("outlineSize"), 10.0f);
    EXPECT_EQ(copy->getUniformFloat("outlineSize"), 2.0f);
    EXPECT_EQ(copy->getGLProgram(), program);

    GLProgramState* standard =
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    ASSERT_NE(standard, nullptr);
    // Asking twice gives the same object, so a uniform set on it is seen by everyone who got the
    // state by this name; clone() is the way to values of one's own.
    EXPECT_EQ(standard, GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    EXPECT_EQ(standard->getGLProgram(), cache_->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName("unknown"), nullptr);
}

TEST_F(GLProgramStateTest, NodeHoldsItsState) {
    RefPtr<engine::Node> node(engine::Node::create());
    EXPECT_EQ(node->getGLProgramState(), nullptr);
    GLProgram* program = GLProgram::createWithByteArrays(GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT, kOutline);
    RefPtr<GLProgramState> state(GLProgramState::create(program));
    engine::Director::getInstance()->mainLoop(1.0f / 64);
    // The starting point for the counts below: after the main loop, the RefPtr in this test is the
    // one holder left.
    ASSERT_EQ(state->getReferenceCount(), 1u);
    node->setGLProgramState(state.get());
    EXPECT_EQ(node->getGLProgramState(), state.get());
    // One reference is the test's and one the node's, so the node retains what it is given.
    EXPECT_EQ(state->getReferenceCount(), 2u);
    node->setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    // Setting another state releases the previous one.
    EXPECT_EQ(state->getReferenceCount(), 1u);
    node->setGLProgramState(state.get());
    // Drops the last reference to the node, since the one from creation ended with the main loop,
    // and so destroys it while it still holds the state.
    node.reset();
    EXPECT_EQ(state->getReferenceCount(), 1u) << "released with the node";
}

}  // namespace
