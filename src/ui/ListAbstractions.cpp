/*
 * Out-of-line destructors for the two list interfaces.
 */
#include "ui/ListAbstractions.h"

namespace mirel {

PlainList::~PlainList() = default;
ListView::~ListView() = default;

}  // namespace mirel
