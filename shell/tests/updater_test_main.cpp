// The updater's tests need libsodium ready and, for the service, a Qt event loop.
#include <gtest/gtest.h>
#include <sodium.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (sodium_init() < 0) return 1;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
