/* Runs a program in a directory with its standard input from a file:
 *   with_input DIR INPUT PROGRAM [ARGUMENT...]
 * hyperfine 1.15 gives every command /dev/null as input and, without a
 * shell, no way to change directory, and the listing reads its answers from
 * the input. This costs one exec of a small static program; bench/run.sh
 * measures it on /bin/true in the same run, so that it can be taken off. */
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: with_input DIR INPUT PROGRAM [ARGUMENT...]\n");
    return 127;
  }
  if (chdir(argv[1]) != 0) {
    perror(argv[1]);
    return 127;
  }
  int fd = open(argv[2], O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    perror(argv[2]);
    return 127;
  }
  if (dup2(fd, STDIN_FILENO) < 0) {
    perror("dup2");
    return 127;
  }
  execv(argv[3], argv + 3);
  perror(argv[3]);
  return 127;
}
