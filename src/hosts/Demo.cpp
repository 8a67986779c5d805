/*
 * Stops a feed that has a source; a lone script plays on.
 */
#include "hosts/Demo.h"

namespace demo {

bool TakeOver(KeyFeed& feed) {
  if (!feed.Active()) return false;
  feed.Stop();
  return true;
}

}  // namespace demo
