/*
 * Runs the application and makes its result the exit status.
 */
#include "fenetre/application.hpp"

int main(int argc, char** argv) { return tessel::Application().executer(argc, argv); }
