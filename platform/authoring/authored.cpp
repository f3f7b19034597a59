#include "authoring/authored.h"

#include <algorithm>
#include <vector>

namespace authoring {

namespace {
// Constructed and not yet applied, in construction order.
std::vector<AuthoredValues*>& Pending() {
  static std::vector<AuthoredValues*> pending;
  return pending;
}
}  // namespace

AuthoredValues::AuthoredValues() {
  Pending().push_back(this);
}

AuthoredValues::~AuthoredValues() {
  if (applied_) return;
  auto& pending = Pending();
  pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
}

void AuthoredValues::ApplyAuthored() {
  if (applied_) return;
  applied_ = true;
  auto& pending = Pending();
  pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
  Apply();
}

void ApplyPendingValues() {
  // Applying may construct further components (and so append): take the list as it is.
  auto& pending = Pending();
  while (!pending.empty()) {
    std::vector<AuthoredValues*> batch;
    batch.swap(pending);
    for (AuthoredValues* values : batch) {
      if (values->IsApplied()) continue;
      // Mark first, so that ApplyAuthored from inside another Apply does not run it twice.
      values->ApplyAuthored();
    }
  }
}

}  // namespace authoring
