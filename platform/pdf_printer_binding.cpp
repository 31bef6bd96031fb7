/*
 * Reads a port's binding text into a PdfTarget, tests whether that target can take a job and
 * builds the shell command for it, where a non-empty command field is what marks a command target.
 */
#include "platform/pdf_printer_binding.h"

#include <unistd.h>

#include <filesystem>

namespace kv {

std::optional<PdfTarget> pdf_target(std::string_view binding) {
  constexpr std::string_view kPrefix = "pdf:";
  if (binding.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  const std::string_view rest = binding.substr(kPrefix.size());
  if (!rest.empty() && rest.front() == '|') return PdfTarget{{}, std::string(rest.substr(1))};
  return PdfTarget{rest.empty() ? "." : std::string(rest), {}};
}

bool pdf_target_ready(const PdfTarget& target) {
  if (!target.command.empty()) return true;
  std::error_code ec;
  // The error is not looked at: is_directory and access decide, whatever the reason creation
  // failed.
  std::filesystem::create_directories(target.directory, ec);
  return std::filesystem::is_directory(target.directory, ec) &&
         ::access(target.directory.c_str(), W_OK | X_OK) == 0;
}

std::string pdf_target_fault(const PdfTarget& target) {
  if (pdf_target_ready(target)) return {};
  return "no PDF written: " + target.directory + " is not a writable directory";
}

std::string shell_quoted(std::string_view text) {
  std::string quoted = "'";
  // Inside single quotes only the quote itself is special, so it closes, escapes and reopens them:
  // it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string pdf_printer_command(const PdfTarget& target, const std::string& program_directory) {
  const std::string program = shell_quoted(program_directory + "/" + kPdfPrinterProgram);
  if (!target.command.empty())
    return "exec " + program + " --command " + shell_quoted(target.command);
  return "exec " + program + " --directory " + shell_quoted(target.directory);
}

}  // namespace kv
