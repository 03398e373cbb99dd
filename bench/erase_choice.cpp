/*
 * Answers the EraseChoice questions that take a search through the backgrounds.
 */
#include "erase_choice.h"

#include <algorithm>

bool EraseChoice::needCounted(std::size_t need) const {
  const PenNeed& pen = cells_.needs()[need];
  if (!pen.blank) return true;
  const auto& backgrounds = cells_.blankBackgrounds();
  const auto found = std::find(backgrounds.begin(), backgrounds.end(), pen.pen.background);
  // The position found is the index erasable() takes, so a blank's background must be listed.
  return !erasable(static_cast<int>(found - backgrounds.begin()));
}

bool EraseChoice::none() const {
  return std::find(backgrounds_.begin(), backgrounds_.end(), true) == backgrounds_.end();
}
