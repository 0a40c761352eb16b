// Every text of every scene, panels included, reads on what is behind it: at least 4.5:1, or
// 3:1 for large text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "every_scene_fixture.h"
#include "text_contrast.h"

namespace Corvanta::Tessellon::Testing {
namespace {

class ContrastTest : public EverySceneFixture, public testing::WithParamInterface<SceneCase> {};

TEST_P(ContrastTest, EveryTextReadsOnWhatIsBehindIt) {
  Open(GetParam().scene);
  RunSeconds(0.5);
  EXPECT_THAT(LowContrastTexts(App().CurrentScene()), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Scenes, ContrastTest, testing::ValuesIn(kEveryScene),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
