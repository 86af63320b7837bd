/*
 * Prints a configuration row as a header line with its row class name and id. One indented line
 * per column follows, written by a visitor that the row's visitColumns calls back once for each
 * column, in the row's own order.
 */
#include "RowPrinter.h"

#include <iomanip>
#include <string>
#include <vector>

namespace cfgdump {

namespace {

// Backslash-escapes quotes and backslashes, so a"b prints as "a\"b".
void quoted(std::ostream& out, const std::string& text) {
  out << '"';
  for (char c : text) {
    if (c == '"' || c == '\\') out << '\\';
    out << c;
  }
  out << '"';
}

class Printer : public TillKeep::TKColumnVisitor {
 public:
  explicit Printer(std::ostream& out) : out_(out) {}

  void section(const char* className) override { out_ << "  [" << className << "]\n"; }
  void integer(const char* attr, int& value, Pass) override {
    out_ << "    " << attr << " = " << value << "\n";
  }
  void decimal(const char* attr, float& value, Pass) override {
    // Nine significant digits are enough for a float to read back unchanged; the precision also
    // stays set on the stream afterwards.
    out_ << "    " << attr << " = " << std::setprecision(9) << value << "\n";
  }
  void text(const char* attr, std::string& value, Pass) override {
    out_ << "    " << attr << " = ";
    quoted(out_, value);
    out_ << "\n";
  }
  void list(const char* attr, engine2d::CCArray*& array,
            std::vector<std::string>& tokens) override {
    out_ << "    " << attr << " = [";
    if (array != nullptr) {
      for (unsigned int i = 0; i < array->count(); ++i) {
        if (i > 0) out_ << ", ";
        // Each element is treated as a CCString. A null array prints as null, and the tokens
        // always follow, as in tags = ["a"] tokens ["a"].
        quoted(out_, static_cast<engine2d::CCString*>(array->objectAtIndex(i))->getCString());
      }
    } else {
      out_ << "null";
    }
    out_ << "] tokens [";
    for (size_t i = 0; i < tokens.size(); ++i) {
      if (i > 0) out_ << ", ";
      quoted(out_, tokens[i]);
    }
    out_ << "]\n";
  }
  void grid(const char* attr, std::string& text, int& first, int& second) override {
    out_ << "    " << attr << " = ";
    quoted(out_, text);
    out_ << " (" << first << " x " << second << ")\n";
  }

 private:
  std::ostream& out_;
};

}  // namespace

void printRow(std::ostream& out, TillKeep::TKDBBaseDefault* row) {
  out << row->rowClassName() << " " << row->id << "\n";
  Printer printer(out);
  row->visitColumns(printer);
}

}  // namespace cfgdump
