/*
 * Pins how type names are spelled: the full form keeps the namespaces, while the short form strips
 * them from the outer name only, so template arguments stay qualified.
 */
#include "engine/type_name.h"

#include <gtest/gtest.h>

namespace Outer::Inner {
struct Contract {};
template <class T>
struct Box {};
}  // namespace Outer::Inner

TEST(TypeName, IsNamespaceQualifiedAndShortFormDropsTheNamespaces) {
  EXPECT_EQ(engine::TypeName<Outer::Inner::Contract>(), "Outer::Inner::Contract");
  EXPECT_EQ(engine::ShortTypeName(typeid(Outer::Inner::Contract)), "Contract");
  EXPECT_EQ(engine::TypeName<Outer::Inner::Box<Outer::Inner::Contract>>(),
            "Outer::Inner::Box<Outer::Inner::Contract>");
  EXPECT_EQ(engine::ShortTypeName(typeid(Outer::Inner::Box<Outer::Inner::Contract>)),
            "Box<Outer::Inner::Contract>");
  EXPECT_EQ(engine::TypeName<int>(), "int");
}
