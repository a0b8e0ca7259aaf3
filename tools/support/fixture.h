#pragma once

// A working folder at scale for tests and benchmarks: N products, a few employees, M bills
// with item lists and payments as the billing counter writes them, and their customers.

#include <QString>
#include <cstdint>

namespace tovel {

struct FixtureSize {
    std::int64_t products = 1000;
    std::int64_t bills = 100;
    int employees = 3;             // cashiers "cashier1".. besides the master admin
    int items_per_bill = 0;        // 0: from one to four items, at random
    std::uint64_t seed = 20240101; // the same seed gives the same store
};

// The passwords of the fixture's users (a fixture is test data, never a real store).
inline constexpr const char* fixture_admin_password = "fixture-admin";
QString fixture_cashier_password(int n); // "fixture-cashier<n>"

// Makes the folder as tovel-init-store does (master admin "admin"), then fills the store.
// Returns the path of the store.
QString make_fixture(const QString& dir, const FixtureSize& size);

} // namespace tovel
