#include <cstdarg>
#include <cstdio>

#include "frame/platform.h"

void format_text(STRING* element, const char* format, ...) {
  if (element->text == nullptr || element->text_capacity == 0) return;
  va_list args;
  va_start(args, format);
  std::vsnprintf(element->text, element->text_capacity, format, args);
  va_end(args);
}
