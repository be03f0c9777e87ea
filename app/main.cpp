/*
 * Runs the client with default options; runEntry's result becomes the exit status.
 */
#include "app/Entry.h"

int main(int argc, char** argv)
{
    return app::runEntry(argc, argv);
}
