/*
 * Builds up to two remarks on a turn, one on what it took, declined or handed over and one on
 * control, and joins them with a space. The wording comes from the text callback by key, and the
 * numbers are filled in here. In the first remark the earliest matching case wins, so the order of
 * the cases ranks the reasons.
 */
#include "board_scene/review_words.h"

#include <vector>

#include "i18n/composite_format.h"

namespace Corvanta::Tessellon {

namespace {

std::string Format(const std::string& format, int32_t value) {
  return FormatText(format, std::vector<FormatArgument>{value});
}

}  // namespace

std::string ReviewWhy(const Minimax::TurnStory& story, Turner turner, int32_t player,
                      const std::function<std::string(const char* key)>& text) {
  using Handed = Minimax::TurnStory::Handed;
  std::string why;
  // Taking all the boxes counts as a reason only when control was given away too; otherwise a
  // tookAll of 3 is passed over and the later cases are tried.
  if (story.tookAll > 0 && story.GaveAwayControl())
    why = Format(text("CoachWhyTookAllFormat"), story.tookAll);
  else if (story.declined)
    why = Format(text("CoachWhyDeclinedFormat"), story.handedBoxes);
  else if (story.handed == Handed::Chain)
    why = Format(text("CoachWhyChainFormat"), story.handedBoxes);
  else if (story.handed == Handed::Loop)
    why = Format(text("CoachWhyLoopFormat"), story.handedBoxes);
  else if (story.handed == Handed::Boxes)
    why = story.handedBoxes == 1 ? text("CoachWhyOneBox")
                                 : Format(text("CoachWhyBoxesFormat"), story.handedBoxes);
  std::string control;
  if (story.GaveAwayControl()) {
    switch (turner) {
      case Turner::You:
        control = text("CoachWhyControlYou");
        break;
      case Turner::Computer:
        control = text("CoachWhyControlComputer");
        break;
      case Turner::Player:
        control = Format(text("CoachWhyControlPlayerFormat"), player);
        break;
    }
  } else if (story.declined && story.controlAfter == true) {
    // Said only of a turn that declined boxes and is known to have control afterwards.
    control = text("CoachWhyKeptControl");
  }
  if (why.empty()) return control;
  return control.empty() ? why : why + " " + control;
}

}  // namespace Corvanta::Tessellon
