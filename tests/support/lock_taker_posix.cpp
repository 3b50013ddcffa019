// Takes the editors' lock as another program of an installation may, then
// becomes another program with the lock held, for the tests of set:
//
//   vestropa_lock_taker FILE r|rw PROGRAM [ARGUMENT...]
//
// opens FILE for reading (r) or for reading and writing (rw), takes a
// shared flock(2) lock through it, and executes PROGRAM (searched in PATH)
// with the descriptor open: the process that took the lock then runs
// PROGRAM, as whichever user PROGRAM makes it. Status 1 where it could not
// open, lock or execute, 2 on wrong usage.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>

int main(int argc, char** argv) {
    if (argc < 4 || (std::strcmp(argv[2], "r") != 0 && std::strcmp(argv[2], "rw") != 0)) return 2;
    const int file = open(argv[1], std::strcmp(argv[2], "r") == 0 ? O_RDONLY : O_RDWR);
    if (file < 0 || flock(file, LOCK_SH) != 0) return 1;
    execvp(argv[3], argv + 3);
    return 1;
}
