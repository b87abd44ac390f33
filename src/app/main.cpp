#include "app/app.h"

int main(int argc, char** argv) {
  kick::AppOptions options;
  if (int code = kick::parseOptions(argc, argv, options); code >= 0) return code;
  return kick::runApp(options);
}
