/*
 * Feeds XML text to ModelInfoReader and checks the models and steps it returns, plus the values it
 * derives from them. A read gives either data or a reason, and also writes to a Derived object
 * owned by the caller. That object may hold values from an earlier read, so the tests fill it
 * beforehand to see which fields a read replaces. On a refusal it must stay exactly as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "course/ModelInfoReader.h"

namespace {

using Derived = ModelInfoReader::Derived;

// Passes the length along with the pointer and lets the caller keep the Derived object, so its
// state before the read is part of the test.
ModelInfoReader::Result readText(const std::string& text, Derived& derived) {
    return ModelInfoReader::read(text.data(), text.size(), derived);
}

// Mixes known and unknown elements on purpose: extra and note must be skipped, and the steps are
// named s1, s2 and step to show that any child of stepAll counts as a step.
const char* const kGood =
    "<build>"
    "<item><modelTypeName>a</modelTypeName><modelFileName>130101</modelFileName>"
    "<color>(1,0.5,0,1)</color><colorID>07</colorID></item>"
    "<item><modelTypeName>b</modelTypeName><modelFileName>200</modelFileName><colorID>3</colorID><extra>x</extra></item>"
    "<note>ignored</note>"
    "<stepAll>"
    "<s1><modelTypeName>a</modelTypeName><pos1>(0,0,10)</pos1><scale1>(1,1,1)</scale1><rotation1>(0,0,0,1)</rotation1>"
    "<pos2>(0,0,0)</pos2><scale2>(1,1,1)</scale2><rotation2>(0,0,0,1)</rotation2><display>a</display><show>a</show>"
    "<tips>first</tips></s1>"
    "<s2/>"
    "<step><modelTypeName>b</modelTypeName><pos1>(4,0,0)</pos1><pos2>(2,0,0)</pos2><rotation2>(0,0,0,1)</rotation2>"
    "<display>a,b,</display><cPos>(1,2,3)</cPos><tips/></step>"
    "</stepAll>"
    "</build>";

TEST(ModelInfoReaderTest, ReadsModelsStepsAndDerivedValues) {
    Derived derived;
    ModelInfoReader::Result r = readText(kGood, derived);
    ASSERT_TRUE(r.data) << r.reason;
    const auto& models = r.data->getVectorModelAll();
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0]->modelTypeName, "a");
    EXPECT_EQ(models[0]->color, "(1,0.5,0,1)");
    // The key joins file name and colour id as text, so the leading zero of 07 survives: 130101
    // and 07 give 13010107. Adding them as numbers would not.
    EXPECT_EQ(models[0]->key, "13010107");
    EXPECT_EQ(models[1]->color, "");  // a missing child leaves its field empty
    EXPECT_EQ(models[1]->key, "2003");

    const auto& steps = r.data->getVectorStepAll();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(r.data->getStepCount(), 3);
    EXPECT_EQ(derived.totalIndex, 3);
    EXPECT_EQ(steps[0]->getTips(), "first");
    ASSERT_EQ(steps[0]->getVectorStep().size(), 1u);
    EXPECT_EQ(steps[0]->getVectorStep()[0]->pos1, "(0,0,10)");
    EXPECT_TRUE(steps[1]->getVectorStep().empty());  // a step with no children still counts
    // The file has "a,b,"; the trailing comma must not add an empty third name.
    EXPECT_EQ(steps[2]->getVectorDisplayModel(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(steps[2]->getBIsCPos());
    // Unlike the positions behind the centre, this one keeps its z sign: 3 stays 3.
    EXPECT_EQ(steps[2]->getCpos(), engine::Vec3(1, 2, 3));  // stored as written
    EXPECT_EQ(steps[2]->getTips(), "");

    // Centre: the mean of the converted end positions; the largest distance of a converted start
    // position from it, plus 7.62.
    EXPECT_EQ(derived.centre, engine::Vec3(1, 0, 0));
    EXPECT_NEAR(derived.maxDistanceZ, std::sqrt(101.0f) + 7.62f, 1e-5f);
}

// What one step of a file reads as: each part with the fields it got, then the lists and the tip.
std::string describeStep(const std::string& body) {
    Derived derived;
    ModelInfoReader::Result r = readText("<r><stepAll><s>" + body + "</s></stepAll></r>", derived);
    // Returns the reason as text, so an unexpected refusal shows up in the failed comparison
    // instead of a null access below.
    if (!r.data) return "refused: " + r.reason;
    const StepData& step = *r.data->getVectorStepAll().at(0);
    std::string out;
    // Each part prints six slots between bars, so an unset field shows as an empty slot:
    // "q[|||||6]" has nothing but its end rotation.
    for (const auto& p : step.getVectorStep()) {
        out += p->modelTypeName + "[" + p->pos1 + "|" + p->scale1 + "|" + p->rotation1 + "|" + p->pos2 + "|" +
               p->scale2 + "|" + p->rotation2 + "] ";
    }
    // Angle brackets around each name make empty names and blanks visible, which a plain comma
    // list would hide.
    auto list = [&](const char* label, const std::vector<std::string>& names) {
        out += label;
        for (const std::string& n : names) out += "<" + n + ">";
        out += " ";
    };
    list("display", step.getVectorDisplayModel());
    list("show", step.getVectorShowModel());
    out += "tip<" + step.getTips() + ">";
    if (step.getBIsCPos()) out += " cPos";
    return out;
}

TEST(ModelInfoReaderTest, StepElements) {
    struct Case {
        const char* body;
        const char* read;
    };
    // Repeated elements behave differently: display lists add up, so "p1,,p2" followed by "x"
    // gives four names, while a later tip replaces the earlier one. For cPos the element's
    // presence sets the flag, even when the position is all zeros.
    const Case cases[] = {
        {"<modelTypeName>p</modelTypeName><pos1>1</pos1><scale1>2</scale1><rotation1>3</rotation1>"
         "<pos2>4</pos2><scale2>5</scale2><rotation2>6</rotation2>",
         "p[1|2|3|4|5|6] display show tip<>"},
        // A part counts only once its end rotation is read; the second name drops the first part.
        {"<modelTypeName>p</modelTypeName><pos1>1</pos1>", "display show tip<>"},
        {"<modelTypeName>p</modelTypeName><modelTypeName>q</modelTypeName><rotation2>6</rotation2>",
         "q[|||||6] display show tip<>"},
        // Values with no open part are ignored; an empty end rotation still closes the part.
        {"<pos1>1</pos1><rotation2>9</rotation2><modelTypeName>p</modelTypeName><rotation2/><pos2>7</pos2>",
         "p[|||||] display show tip<>"},
        {"<modelTypeName>p</modelTypeName><rotation2>1</rotation2><modelTypeName>q</modelTypeName><rotation2>2</rotation2>",
         "p[|||||1] q[|||||2] display show tip<>"},
        {"<display>p1,,p2</display><show>s,t</show><display>x</display>", "display<p1><><p2><x> show<s><t> tip<>"},
        {"<display></display><show>,</show>", "display show<> tip<>"},
        {"<tips>one</tips><tips></tips><tips>two</tips>", "display show tip<two>"},
        {"<cPos>(0,0,0)</cPos>", "display show tip<> cPos"},
        {"<other>1</other><modelTypeName> p </modelTypeName><unknown/><rotation2>x</rotation2>",
         " p [|||||x] display show tip<>"},  // names keep their blanks
        {"<display> a\n,b </display>", "display< a\n><b > show tip<>"},
        {"<tips>&lt;&amp;&#65;</tips>", "display show tip<<&A>"},  // entities are processed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(describeStep(c.body), c.read);
    }
}

TEST(ModelInfoReaderTest, DerivedValuesWithoutEndsOrStarts) {
    Derived derived;
    // A centre that no read would produce by accident, so leaving it alone can be told from
    // resetting it to zero.
    derived.centre = engine::Vec3(5, 5, 5);
    // No end position: the centre stays; no start position: the largest distance stays.
    ASSERT_TRUE(readText("<r><stepAll><s><modelTypeName>p</modelTypeName><rotation2/></s></stepAll></r>", derived).data);
    EXPECT_EQ(derived.centre, engine::Vec3(5, 5, 5));
    // The test never sets this field, so 5.08 is the value a new Derived starts with.
    EXPECT_FLOAT_EQ(derived.maxDistanceZ, 5.08f);
    EXPECT_EQ(derived.totalIndex, 1);

    // Each stepAll sets the total and centre from its own steps; the steps of all stay.
    Derived two;
    // The first stepAll has two steps and the second has one. The total ends as 1, from the last
    // block, while the data keeps all three steps. The end position (0,0,4) gives a centre of
    // (0,0,-4) because z is negated.
    ModelInfoReader::Result r = readText(
        "<r><stepAll><a/><b/></stepAll><stepAll><c><modelTypeName>p</modelTypeName><pos2>(0,0,4)</pos2>"
        "<rotation2/></c></stepAll></r>",
        two);
    ASSERT_TRUE(r.data);
    EXPECT_EQ(two.totalIndex, 1);
    EXPECT_EQ(r.data->getVectorStepAll().size(), 3u);
    EXPECT_EQ(two.centre, engine::Vec3(0, 0, -4));

    // A file without steps has none, whatever the total was before.
    Derived none;
    none.totalIndex = 6;
    r = readText("<r><item/></r>", none);
    ASSERT_TRUE(r.data);
    EXPECT_EQ(none.totalIndex, 0);

    // Positions near float range do not overflow the centre or the distance.
    Derived big;
    // Two ends at 3e38 add up to 6e38, above the float maximum of about 3.4e38, so a plain float
    // sum would make the mean infinite. The start at -3e38 is also 6e38 from the centre, yet the
    // stored distance has to stay finite.
    ASSERT_TRUE(readText("<r><stepAll><s><modelTypeName>p</modelTypeName><pos1>(-3e38,0,0)</pos1><pos2>(3e38,0,0)</pos2>"
                         "<rotation2/><modelTypeName>q</modelTypeName><pos2>(3e38,0,0)</pos2><rotation2/></s></stepAll></r>",
                         big)
                    .data);
    EXPECT_FLOAT_EQ(big.centre.x, 3e38f);
    EXPECT_TRUE(std::isfinite(big.maxDistanceZ));
}

// Builds the oversized inputs; the reserve avoids repeated reallocation when a piece is repeated
// thousands of times.
std::string repeat(const std::string& piece, size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(ModelInfoReaderTest, RefusalsKeepTheEarlierValues) {
    // Most limit cases go one past this count. Steps are counted across blocks, so 5000 and 5001
    // together are too many. Names are counted across both lists, so 10000 in display plus one in
    // show is refused. The byte case holds kMaxBytes blanks plus the seven characters of its tags.
    const size_t n = ModelInfoReader::kMaxEntries;
    const std::string part = "<modelTypeName>p</modelTypeName><rotation2/>";
    struct Case {
        std::string input;
        const char* reason;
    };
    const Case cases[] = {
        {"", "XML_ERROR_EMPTY_DOCUMENT"},
        {"not xml", "XML_ERROR"},
        {"<r><stepAll></r>", "XML_ERROR_MISMATCHED_ELEMENT"},
        {"<r>" + std::string(ModelInfoReader::kMaxBytes, ' ') + "</r>", "larger than 4194304 bytes"},
        {"<r>" + repeat("<item/>", n + 1) + "</r>", "more than 10000 items"},
        {"<r><stepAll>" + repeat("<s/>", n / 2) + "</stepAll><stepAll>" + repeat("<s/>", n / 2 + 1) + "</stepAll></r>",
         "more than 10000 steps"},
        {"<r><stepAll><s>" + repeat(part, n + 1) + "</s></stepAll></r>", "more than 10000 parts in a step"},
        {"<r><stepAll><s><display>" + repeat("a,", n) + "</display><show>b</show></s></stepAll></r>",
         "more than 10000 names in a step"},
        {repeat("<d>", 1000) + repeat("</d>", 1000), "XML_ELEMENT_DEPTH_EXCEEDED"},
    };
    for (const Case& c : cases) {
        // Some inputs run to megabytes, so the trace shows just the first 60 characters.
        SCOPED_TRACE(c.input.substr(0, 60));
        Derived derived;
        // Values that differ from a fresh Derived, so a write made before the refusal would be
        // noticed.
        derived.totalIndex = 9;
        derived.centre = engine::Vec3(1, 2, 3);
        derived.maxDistanceZ = 42.0f;
        ModelInfoReader::Result r = readText(c.input, derived);
        EXPECT_FALSE(r.data);
        // Looks for the reason as a substring, because the parser's message may carry more text
        // around the error name.
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        EXPECT_EQ(derived.totalIndex, 9);
        EXPECT_EQ(derived.centre, engine::Vec3(1, 2, 3));
        EXPECT_FLOAT_EQ(derived.maxDistanceZ, 42.0f);
    }
    // Exactly at the limits a file still reads.
    Derived derived;
    // Holds exactly n parts and n names in one step. The list ends in a comma, which adds no extra
    // name, so neither limit is passed.
    EXPECT_TRUE(readText("<r><stepAll><s>" + repeat(part, n) + "<display>" + repeat("a,", n) + "</display></s></stepAll></r>",
                         derived)
                    .data);
}

TEST(ModelInfoReaderTest, TheGoodFileCutAtAnyElementBoundaryIsRefused) {
    const std::string good = kGood;
    for (size_t i = 0; i < good.size(); ++i) {
        // Cuts just before a "<" or just after a ">", including position 0, which gives an empty
        // document. The test for 0 comes first so that index -1 is never read. The full text is
        // not tried, so each cut lacks at least the closing build tag and must be refused.
        if (good[i] != '<' && (i == 0 || good[i - 1] != '>')) continue;
        SCOPED_TRACE(i);
        Derived derived;
        derived.totalIndex = 9;
        EXPECT_FALSE(readText(good.substr(0, i), derived).data);
        EXPECT_EQ(derived.totalIndex, 9);
    }
}

}  // namespace
