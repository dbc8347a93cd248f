/*
 * Turns the "showhtml" tag language into Pango markup in a single left-to-right scan. Text between
 * tags is escaped. Recognised opening tags are translated and pushed on a stack together with
 * their closer, and closers unwind that stack. Unknown tags are escaped so they show as written.
 * ApplyTextMarkup checks the result with Pango before handing it to the layout.
 */
#include "toolkit/core/text_markup.h"

#include <pango/pango.h>

#include <vector>

#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {
namespace {

// Copies the escaped text into a std::string and frees GLib's buffer.
std::string Escape(const std::string& text) {
  gchar* escaped = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
  std::string out(escaped);
  g_free(escaped);
  return out;
}

// The opening Pango markup for a tag of ours and its closing counterpart; false when the
// tag is not ours.
bool TranslateOpenTag(const std::string& name, const std::string& argument, std::string& open,
                      std::string& close) {
  if (name == "b" || name == "i" || name == "u" || name == "s") {
    open = "<" + name + ">";
    close = "</" + name + ">";
  } else if (name == "c") {
    const UiColor color = ParseColor(argument);
    char buffer[16];
    // Only the low 24 bits are kept, dropping alpha: a colour whose low bits are 0x336699 becomes
    // "#336699".
    snprintf(buffer, sizeof buffer, "#%06X", color & 0xFFFFFF);
    open = std::string("<span foreground=\"") + buffer + "\">";
    close = "</span>";
  } else if (name == "f" || name == "p") {
    // Pango has no font-id attribute here; an empty span still gives the stack a closer to pair
    // with.
    open = "<span>";
    close = "</span>";
  } else if (name == "a") {
    open = "<span underline=\"single\">";
    close = "</span>";
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::string HtmlTextToMarkup(const std::string& text) {
  std::string out;
  struct Open {
    std::string name, close;
  };
  std::vector<Open> stack;
  size_t i = 0;
  while (i < text.size()) {
    const size_t tagStart = text.find('<', i);
    out += Escape(text.substr(i, tagStart == std::string::npos ? std::string::npos : tagStart - i));
    if (tagStart == std::string::npos) break;
    const size_t tagEnd = text.find('>', tagStart);
    // A '<' with no later '>' is escaped together with the rest of the text, and the scan ends.
    if (tagEnd == std::string::npos) {
      out += Escape(text.substr(tagStart));
      break;
    }
    const std::string body = text.substr(tagStart + 1, tagEnd - tagStart - 1);
    const bool closing = !body.empty() && body[0] == '/';
    const std::string content = closing ? body.substr(1) : body;
    // The name runs up to the first space: "<c #FF0000>" gives name "c" and argument "#FF0000";
    // the name is lowercased, so "<B>" also works.
    const size_t space = content.find(' ');
    const std::string name = ToLowerAscii(content.substr(0, space));
    const std::string argument =
        space == std::string::npos ? std::string() : content.substr(space + 1);
    std::string open, close;
    // "<n>" is never pushed, so a "</n>" finds no match on the stack and is dropped.
    if (!closing && name == "n") {
      out += "\n";
    } else if (closing) {
      // Close up to and including the innermost matching tag; a stray closer is dropped.
      for (size_t k = stack.size(); k-- > 0;) {
        // For "<b><i>x</b>", "</b>" emits "</i></b>", which keeps the output properly nested even
        // when the input interleaves tags.
        if (stack[k].name != name) continue;
        while (stack.size() > k) {
          out += stack.back().close;
          stack.pop_back();
        }
        break;
      }
    } else if (TranslateOpenTag(name, argument, open, close)) {
      out += open;
      stack.push_back({name, close});
    } else {
      out += Escape(text.substr(tagStart, tagEnd - tagStart + 1));
    }
    i = tagEnd + 1;
  }
  // Tags still open at the end are closed innermost first.
  while (!stack.empty()) {
    out += stack.back().close;
    stack.pop_back();
  }
  return out;
}

bool ApplyTextMarkup(PangoLayout* layout, const std::string& text) {
  const std::string markup = HtmlTextToMarkup(text);
  // Checked first so that the layout's text stays as it was when Pango rejects the markup.
  if (!pango_parse_markup(markup.c_str(), -1, 0, nullptr, nullptr, nullptr, nullptr)) return false;
  pango_layout_set_markup(layout, markup.c_str(), -1);
  return true;
}

}  // namespace velmora::toolkit
