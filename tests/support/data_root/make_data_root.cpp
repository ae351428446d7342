// make_data_root <data root> <clients> [<application-data folder> <password>]
//
// Fills a data root with <clients> clients of 2 bike frames and 3 sessions each;
// with an application-data folder it also writes the operator "Admin" with the
// given password there, so the program starts straight to the login.

#include "tests/support/data_root/data_root_maker.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::cerr << "usage: make_data_root <data root> <clients> [<application-data folder> <password>]\n";
        return 2;
    }
    try {
        quarn::test::DataRootShape shape;
        shape.clients = std::stoi(argv[2]);
        quarn::test::makeDataRoot(argv[1], shape);
        if (argc == 5) quarn::test::makeAdministrator(argv[3], argv[4]);
    } catch (const std::exception& error) {
        std::cerr << "make_data_root: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
