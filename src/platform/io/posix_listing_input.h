#pragma once

#include "surface_data/listing_input.h"

// A listing read with read(2) from a file opened by name, or from standard input.
class PosixListingInput final : public ListingInput {
 public:
  PosixListingInput() = default;
  ~PosixListingInput() override;
  PosixListingInput(const PosixListingInput&) = delete;
  PosixListingInput& operator=(const PosixListingInput&) = delete;

  SystemResult open(const char* path) override;
  SystemResult read(char* buffer, std::size_t size) override;

 private:
  int descriptor_ = -1;
  bool ownsDescriptor_ = false;
};
