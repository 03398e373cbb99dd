#pragma once

#include <windows.h>

#include "surface_data/listing_input.h"

// A listing read with ReadFile from a file opened by name, or from standard input.
class WindowsListingInput final : public ListingInput {
 public:
  WindowsListingInput() = default;
  ~WindowsListingInput() override;
  WindowsListingInput(const WindowsListingInput&) = delete;
  WindowsListingInput& operator=(const WindowsListingInput&) = delete;

  SystemResult open(const char* path) override;
  // A pipe whose writer has gone ends the listing as an end of file does.
  SystemResult read(char* buffer, std::size_t size) override;

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  bool ownsHandle_ = false;
};
