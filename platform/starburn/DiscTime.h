// The moment a disc image is made, as its volume and file records carry it.
#pragma once

struct DiscTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int offsetMinutes = 0;  // local time minus UTC
};
