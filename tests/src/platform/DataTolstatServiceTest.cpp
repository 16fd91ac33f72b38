#include <string>

#include "platform/DataTolstatService.h"
#include "tests/src/platform/PlatformFixture.h"

using Event = android::DataTolstatHelper::Event;

namespace {

class DataTolstatServiceTest : public PlatformFixture {
protected:
    const std::vector<Event>& events() { return java().dataTolstatHelper().events(); }
};

// Five calls give four events because the int overload of recordPropertyEvent stays silent. The
// explicit std::string on the login value selects the text overload. The call count near the end
// confirms that the int method was not even tried.
TEST_F(DataTolstatServiceTest, EventsReachJavaWithTheirNamesAndValues) {
    DataTolstatService* service = DataTolstatService::getInstance();
    ASSERT_NE(service, nullptr);
    service->recordPage("MainScene");
    service->recordCountEvent("elementMenu3");
    service->recordCalculateEvent("share_choice", 2);
    service->recordPropertyEvent("login", std::string("tolvex"));
    service->recordPropertyEvent("connect_error", 5);  // the integer overload records nothing
    frame();
    ASSERT_EQ(events().size(), 4u);
    EXPECT_EQ(events()[0].kind, "recordPage");
    EXPECT_EQ(events()[0].name, "MainScene");
    EXPECT_EQ(events()[1].kind, "recordCountEvent");
    EXPECT_EQ(events()[1].name, "elementMenu3");
    EXPECT_EQ(events()[2].kind, "recordCalculateEvent");
    EXPECT_EQ(events()[2].name, "share_choice");
    EXPECT_EQ(events()[2].value, 2);
    EXPECT_EQ(events()[3].kind, "recordPropertyStringEvent");
    EXPECT_EQ(events()[3].name, "login");
    EXPECT_EQ(events()[3].property, "tolvex");
    EXPECT_EQ(registry().countCalls("DataTolstatHelper", "recordPropertyIntEvent"), 0u);
    EXPECT_EQ(DataTolstatService::getInstance(), service);
}

// The name mixes a three-byte UTF-8 character, a %d and a tab, so a format step or a re-encoding
// on the way would change it.
TEST_F(DataTolstatServiceTest, NamesPassByteForByte) {
    const std::string odd = std::string("page \xe4\xb8\xad %d\t") + "end";
    DataTolstatService::getInstance()->recordPage(odd);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].name, odd);
}

// The four misses prove that the lookups were tried and failed, not skipped.
TEST_F(DataTolstatServiceTest, WithoutTheJavaClassEventsAreDroppedQuietly) {
    registry().clear();
    DataTolstatService* service = DataTolstatService::getInstance();
    service->recordPage("p");
    service->recordCountEvent("c");
    service->recordCalculateEvent("v", 1);
    service->recordPropertyEvent("s", std::string("x"));
    EXPECT_TRUE(registry().calls().empty());
    EXPECT_EQ(registry().misses().size(), 4u);
}

}  // namespace
