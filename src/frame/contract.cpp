/*
 * Anchors the contract base's virtual destructor in one translation unit.
 */
#include "frame/contract.h"

namespace Quenby::Common {

Contract<void>::~Contract() = default;

}  // namespace Quenby::Common
