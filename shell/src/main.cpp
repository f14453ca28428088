/*
 * Entry point: hands argc and argv to vask::app::run and returns its exit code.
 */
#include "app/run.h"

int main(int argc, char** argv) { return vask::app::run(argc, argv); }
