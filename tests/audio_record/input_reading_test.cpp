// What velmora-audio-record reads from outside: WAV files, its command line and the main
// window's messages.

#include <gtest/gtest.h>

#include <cstring>

#include "app/app_identity.h"
#include "daemon_command.h"
#include "record_arguments.h"
#include "test_sound.h"
#include "wav_file.h"

namespace velmora::audio_record {
namespace {

using testing::PutLe;

// Copies the characters one for one into bytes, so the WAV files these tests build as strings can
// be handed to ParseWav.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A WAV file with the given fmt chunk body and data, with a chunk to skip before them.
std::string Wav(const std::string& format, const std::string& data, uint32_t dataSize) {
  // A LIST chunk of declared size 3 comes ahead of fmt: three bytes plus one pad byte. The parser
  // must skip an unknown chunk and honour the even-size padding before it finds the format.
  std::string body = "WAVE";
  body += "LIST";
  PutLe(body, 3, 4);
  body += "abc";
  body += '\0';  // padding of the odd-sized chunk
  body += "fmt ";
  PutLe(body, static_cast<uint32_t>(format.size()), 4);
  body += format;
  body += "data";
  // The declared data size comes from the caller, not from data.size(), so a case can claim more
  // data than the file holds.
  PutLe(body, dataSize, 4);
  body += data;
  std::string file = "RIFF";
  // The RIFF size counts everything after its own field: "WAVE" and every chunk.
  PutLe(file, static_cast<uint32_t>(body.size()), 4);
  return file + body;
}

// Lays out the fmt body as tag, channels, rate, byte rate, block align and bits. For example, 8000
// Hz mono 16-bit gives a byte rate of 16000 and a block align of 2.
std::string Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                   uint16_t subTag = 0) {
  std::string f;
  PutLe(f, tag, 2);
  PutLe(f, channels, 2);
  PutLe(f, rate, 4);
  PutLe(f, rate * channels * bits / 8, 4);
  PutLe(f, channels * bits / 8, 2);
  PutLe(f, bits, 2);
  // The extensible tag appends a 22-byte extension. It holds the valid bits, a zero channel mask
  // and a 16-byte subformat whose first two bytes carry subTag, for a body of 40 bytes.
  if (tag == 0xFFFE) {
    PutLe(f, 22, 2);
    PutLe(f, bits, 2);
    PutLe(f, 0, 4);
    PutLe(f, subTag, 2);
    f += std::string(14, '\0');
  }
  return f;
}

std::string FloatBytes(std::initializer_list<float> values) {
  std::string out;
  for (float v : values) {
    uint32_t raw;
    // The float's bit pattern is copied rather than converted, so the written bytes are the IEEE
    // encoding of the value.
    std::memcpy(&raw, &v, 4);
    PutLe(out, raw, 4);
  }
  return out;
}

std::string DoubleBytes(std::initializer_list<double> values) {
  std::string out;
  for (double v : values) {
    uint64_t raw;
    std::memcpy(&raw, &v, 8);
    // PutLe takes 32 bits, so the double is written as its low half, then its high half: eight
    // little-endian bytes.
    PutLe(out, static_cast<uint32_t>(raw), 4);
    PutLe(out, static_cast<uint32_t>(raw >> 32), 4);
  }
  return out;
}

struct GoodWav {
  const char* what;
  std::string file;
  int rate, channels;
  std::vector<float> mono;
};

TEST(WavFileTest, ReadsEverySampleFormatAndMixesChannelsDown) {
  // Expected values: 0x4000 of 16 bits is 16384/32768 = 0.5, and 8-bit 0xC0 is (192-128)/128 =
  // 0.5. 0x400000 of 24 bits and 0x40000000 of 32 bits are also 0.5. The float 3.0 reads as 1.0.
  // Stereo 0.5 and 0 mix to 0.25. Three bytes hold one whole 16-bit frame, so the odd byte and the
  // overstated size of 1000 yield one sample.
  const GoodWav cases[] = {
      {"16-bit",
       Wav(Format(1, 1, 8000, 16), std::string("\x00\x40\x00\xC0", 4), 4),
       8000,
       1,
       {0.5f, -0.5f}},
      {"8-bit", Wav(Format(1, 1, 8000, 8), "\xC0\x40", 2), 8000, 1, {0.5f, -0.5f}},
      {"24-bit",
       Wav(Format(1, 1, 48000, 24), std::string("\x00\x00\x40\x00\x00\xC0", 6), 6),
       48000,
       1,
       {0.5f, -0.5f}},
      {"32-bit",
       Wav(Format(1, 1, 48000, 32), std::string("\x00\x00\x00\x40", 4), 4),
       48000,
       1,
       {0.5f}},
      {"float",
       Wav(Format(3, 1, 44100, 32), FloatBytes({0.25f, 3.0f}), 8),
       44100,
       1,
       {0.25f, 1.0f}},
      {"double", Wav(Format(3, 1, 44100, 64), DoubleBytes({-0.75}), 8), 44100, 1, {-0.75f}},
      {"extensible float",
       Wav(Format(0xFFFE, 1, 96000, 32, 3), FloatBytes({0.5f}), 4),
       96000,
       1,
       {0.5f}},
      {"stereo mixed",
       Wav(Format(1, 2, 8000, 16), std::string("\x00\x40\x00\x00", 4), 4),
       8000,
       2,
       {0.25f}},
      {"data longer than the file, partial frame",
       Wav(Format(1, 1, 8000, 16), std::string("\x00\x40\x00", 3), 1000),
       8000,
       1,
       {0.5f}},
  };
  for (const GoodWav& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const std::optional<WavAudio> audio = ParseWav(Bytes(c.file), error);
    ASSERT_TRUE(audio) << error;
    EXPECT_EQ(audio->sampleRate, c.rate);
    EXPECT_EQ(audio->channels, c.channels);
    // ASSERT ends the test here, before the loop below indexes past the shorter vector.
    ASSERT_EQ(audio->mono.size(), c.mono.size());
    for (size_t i = 0; i < c.mono.size(); ++i) EXPECT_NEAR(audio->mono[i], c.mono[i], 1e-4);
  }
}

TEST(WavFileTest, RefusesWhatIsNoReadableWavAndSaysWhy) {
  // A RIFF of size 12 (4 for "WAVE", 8 for the data header) whose zero-length data chunk comes
  // with no fmt chunk ahead of it.
  const std::string pcm = Format(1, 1, 8000, 16);
  std::string dataFirst = "RIFF";
  PutLe(dataFirst, 12, 4);
  dataFirst += "WAVEdata";
  PutLe(dataFirst, 0, 4);
  // Cutting the last 8 bytes removes the empty data chunk's header. Ten bytes of fmt are short of
  // the 16 needed. Thirty bytes are short of the 40 an extensible chunk needs.
  const struct {
    std::string file;
    const char* error;
  } cases[] = {
      {"", "not a WAV file"},
      {"RIFF\x04\x00\x00\x00WAVX", "not a WAV file"},
      {dataFirst, "before the fmt chunk"},
      {Wav(pcm, "", 0).substr(0, Wav(pcm, "", 0).size() - 8), "no data chunk"},
      {Wav(pcm.substr(0, 10), "", 0), "too short"},
      {Wav(Format(2, 1, 8000, 16), "", 0), "only PCM and floating-point"},
      {Wav(Format(1, 1, 8000, 12), "", 0), "12-bit"},
      {Wav(Format(3, 1, 8000, 16), "", 0), "16-bit"},
      {Wav(Format(1, 0, 8000, 16), "", 0), "channel count 0"},
      {Wav(Format(1, 1, 1000, 16), "", 0), "sample rate 1000"},
      {Wav(Format(1, 1, 500000, 16), "", 0), "sample rate 500000"},
      {Wav(Format(0xFFFE, 1, 8000, 16, 1).substr(0, 30), "", 0), "extensible fmt chunk"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseWav(Bytes(c.file), error));
    // Only a fragment of the message is matched, so the wording around it may change.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  std::string error;
  // A missing file is reported with its path in the error.
  EXPECT_FALSE(ReadWavFile("/nonexistent/tone.wav", error));
  EXPECT_NE(error.find("cannot read /nonexistent/tone.wav"), std::string::npos);
}

TEST(RecordArgumentsTest, ReadsTheOptionsAndRefusesTheRest) {
  const struct {
    std::vector<std::string> args;
    bool usable;
    std::string wav;
    bool print;
    const char* error;
  } cases[] = {
      {{}, true, "", false, ""},
      {{"--wav", "a.wav", "--print"}, true, "a.wav", true, ""},
      {{"--print", "--wav", "-"}, true, "-", true, ""},
      {{"--wav"}, false, "", false, "--wav needs a file name"},
      {{"--wav", ""}, false, "", false, "--wav needs a file name"},
      {{"--wav", "a", "--wav", "b"}, false, "", false, "--wav is given twice"},
      {{"--print", "--print"}, false, "", false, "--print is given twice"},
      {{"--loud"}, false, "", false, "unknown argument: --loud"},
  };
  for (const auto& c : cases) {
    const RecordArguments arguments = ParseRecordArguments(c.args);
    EXPECT_EQ(arguments.usable, c.usable) << arguments.error;
    EXPECT_EQ(arguments.error, c.error);
    // Path and flag are checked only on usable results; a refused line is judged by its exact
    // error text.
    if (c.usable) {
      EXPECT_EQ(arguments.wavPath, c.wav);
      EXPECT_EQ(arguments.print, c.print);
    }
  }
  EXPECT_TRUE(ParseRecordArguments({"--help"}).help);
}

// Builds a WM_COPYDATA message whose fourth field is the data kind; 10 is the kind the level block
// is read under.
platform::BusMessage Levels(std::vector<uint8_t> data, uint32_t kind = 10) {
  return {"WM_COPYDATA", 0, 0, kind, std::move(data)};
}

TEST(DaemonRequestTest, ReadsTheDaemonMessageAndTheLevelBlockOnly) {
  const std::string message = app::kAudioDaemonMessage;
  // The 40-byte block is read as levels four bytes apart. Only each level's low byte counts, so
  // byte 5 (7) does not turn level 1 into 0x0701.
  std::vector<uint8_t> block(40, 0);
  block[0] = 9;
  block[4] = 1;
  block[5] = 7;  // above the low 8 bits: dropped
  block[8] = 3;
  const std::optional<DaemonRequest> levels = ReadDaemonRequest(Levels(block));
  ASSERT_TRUE(levels);
  EXPECT_EQ(levels->command, DaemonCommand::kStyleLevels);
  EXPECT_EQ((std::vector<int32_t>{levels->levels[0], levels->levels[1], levels->levels[2]}),
            (std::vector<int32_t>{9, 1, 3}));

  const struct {
    platform::BusMessage message;
    std::optional<DaemonCommand> command;
    int64_t value;
  } cases[] = {
      {{message, 0, 77}, DaemonCommand::kHello, 77},
      {{message, 1, 0}, DaemonCommand::kStart, 0},
      {{message, 5, 0}, DaemonCommand::kQuit, 0},
      {{message, 7, 0x105}, DaemonCommand::kGreenLevel, 5},
      {{message, 8, 9}, DaemonCommand::kBlueLevel, 9},
      {{message, 9, 0}, std::nullopt, 0},
      {{message, -1, 0}, std::nullopt, 0},
      {{"Game_Start", 1, 0}, std::nullopt, 0},
      {Levels(std::vector<uint8_t>(39)), std::nullopt, 0},
      {Levels(std::vector<uint8_t>(41)), std::nullopt, 0},
      {Levels({}), std::nullopt, 0},
      {Levels(std::vector<uint8_t>(40), 1), std::nullopt, 0},
  };
  for (const auto& c : cases) {
    const std::optional<DaemonRequest> request = ReadDaemonRequest(c.message);
    // Prints wParam so a failing case can be told apart.
    ASSERT_EQ(request.has_value(), c.command.has_value()) << c.message.wParam;
    if (request) {
      EXPECT_EQ(request->command, *c.command);
      EXPECT_EQ(request->value, c.value);
    }
  }
}

}  // namespace
}  // namespace velmora::audio_record
