#include "host/desktop/title_feedback.h"

#include <gtest/gtest.h>

namespace bke {
namespace {

TEST(TitleFeedback, ShowsAMessageForAFewSecondsThenTheNameAlone) {
  TitleFeedback title;
  EXPECT_EQ(title.Title(0), "Boter, Kaas en Eieren");
  EXPECT_EQ(title.ChangesAt(0), std::numeric_limits<double>::infinity());
  title.Show("sound off", 10.0);
  EXPECT_EQ(title.ChangesAt(10.0), 13.0);
  EXPECT_EQ(title.Title(10.0), "Boter, Kaas en Eieren - sound off");
  EXPECT_EQ(title.Title(12.9), "Boter, Kaas en Eieren - sound off");
  EXPECT_EQ(title.Title(13.0), "Boter, Kaas en Eieren");
  EXPECT_EQ(title.ChangesAt(13.0), std::numeric_limits<double>::infinity());
  // A newer message takes the place of the last and has its own seconds.
  title.Show("sound on", 12.0);
  title.Show("saved bke-0003.png", 12.5);
  EXPECT_EQ(title.Title(15.0), "Boter, Kaas en Eieren - saved bke-0003.png");
  EXPECT_EQ(title.Title(15.5), "Boter, Kaas en Eieren");
  // The message alone, for the bars in full screen, for the same seconds.
  EXPECT_EQ(title.Message(15.0), "saved bke-0003.png");
  EXPECT_EQ(title.Message(15.5), "");
}

}  // namespace
}  // namespace bke
