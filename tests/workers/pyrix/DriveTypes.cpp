// Prints the Windows drive type of each letter C: to Z: that has one ("R:5").
#include <windows.h>

#include <stdio.h>

int main() {
  for (char c = 'C'; c <= 'Z'; ++c) {
    char root[4] = {c, ':', '\\', 0};
    UINT t = GetDriveTypeA(root);
    if (t != DRIVE_NO_ROOT_DIR) printf("%c:%u\n", c, t);
  }
  return 0;
}
