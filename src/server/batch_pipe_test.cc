// BatchPipe between a connection and a batch: bytes in order, the bounds
// on both sides, and a closed connection releasing a blocked batch.

#include "server/batch_pipe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <string>
#include <thread>

namespace quillet::server {
namespace {

struct Calls {
  std::atomic<int> room{0};
  std::atomic<int> output{0};
};

std::string ReadAll(BatchPipe& pipe) {
  std::string all;
  char buffer[3];
  int error_number = 0;
  for (long n; (n = pipe.Read(buffer, sizeof buffer, &error_number)) > 0;) all.append(buffer, n);
  return all;
}

TEST(BatchPipeTest, BytesComeOutInOrderAndAFullInputAsksForRoom) {
  Calls calls;
  BatchPipe pipe(8, 100, [&calls] { ++calls.room; }, [&calls] { ++calls.output; });
  EXPECT_TRUE(pipe.Push("abc"));
  EXPECT_FALSE(pipe.Push("defgh"));  // 8 bytes: full
  char buffer[4];
  int error_number = 0;
  EXPECT_EQ(pipe.Read(buffer, 2, &error_number), 2);
  EXPECT_EQ(calls.room, 1);  // room again, said once
  EXPECT_TRUE(pipe.Push("i"));  // 7 bytes
  pipe.EndInput();
  EXPECT_EQ(ReadAll(pipe), "cdefghi");
  EXPECT_EQ(pipe.Read(buffer, 4, &error_number), 0);
  EXPECT_EQ(calls.room, 1);
}

TEST(BatchPipeTest, OutputIsHandedOnAtAFlushOrWhenPlenty) {
  Calls calls;
  BatchPipe pipe(8, 1 << 20, [&calls] { ++calls.room; }, [&calls] { ++calls.output; });
  int error_number = 0;
  EXPECT_TRUE(pipe.Write("line 1\n", &error_number));
  EXPECT_EQ(calls.output, 0);
  EXPECT_TRUE(pipe.Flush(&error_number));
  EXPECT_TRUE(pipe.Flush(&error_number));
  EXPECT_EQ(calls.output, 1);  // once until the output is taken
  EXPECT_TRUE(pipe.Write(std::string(20000, 'x'), &error_number));
  std::string taken;
  pipe.TakeOutput(&taken);
  EXPECT_EQ(taken.size(), 7u + 20000u);
  EXPECT_TRUE(pipe.Write(std::string(20000, 'y'), &error_number));
  EXPECT_EQ(calls.output, 2);
}

TEST(BatchPipeTest, ClosingReleasesABlockedReadAndWrite) {
  Calls calls;
  BatchPipe pipe(8, 4, [&calls] { ++calls.room; }, [&calls] { ++calls.output; });
  pipe.Push("half");
  char buffer[4];
  int read_error = 0;
  ASSERT_EQ(pipe.Read(buffer, 4, &read_error), 4);  // the next read waits
  int write_error = 0;
  ASSERT_TRUE(pipe.Write("full", &write_error));  // the next write waits

  long read = 1;
  bool written = true;
  std::thread reader([&] { read = pipe.Read(buffer, 4, &read_error); });
  std::thread writer([&] { written = pipe.Write("more", &write_error); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  pipe.Close();
  reader.join();
  writer.join();
  EXPECT_EQ(read, -1);
  EXPECT_EQ(read_error, ECONNRESET);
  EXPECT_FALSE(written);
  EXPECT_FALSE(pipe.Flush(&write_error));
}

TEST(BatchPipeTest, BytesLeftAtACloseAreNotRead) {
  // They would be the first part of a line whose rest never came.
  Calls calls;
  BatchPipe pipe(8, 4, [&calls] { ++calls.room; }, [&calls] { ++calls.output; });
  pipe.Push("{\"article");
  pipe.Close();
  char buffer[4];
  int error_number = 0;
  EXPECT_EQ(pipe.Read(buffer, 4, &error_number), -1);
}

TEST(BatchPipeTest, OutputPastItsOwnBlocksWaitsForTheBudget) {
  Calls calls;
  MemoryBudget budget(BatchPipe::kBlock);  // room for one block more
  int error_number = 0;
  {
    BatchPipe pipe(8, 1 << 30, [&calls] { ++calls.room; }, [&calls] { ++calls.output; },
                   &budget);
    const std::string own(BatchPipe::kOwnBlocks * BatchPipe::kBlock, 'a');
    ASSERT_TRUE(pipe.Write(own, &error_number));
    EXPECT_EQ(budget.used(), 0u);
    ASSERT_TRUE(pipe.Write(std::string(BatchPipe::kBlock, 'b'), &error_number));
    EXPECT_EQ(budget.used(), BatchPipe::kBlock);

    std::atomic<bool> written{false};
    std::thread writer([&] { written = pipe.Write("c", &error_number); });
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_FALSE(written);  // no block of its own left, none in the budget
    std::string taken;
    pipe.TakeOutput(&taken);
    EXPECT_EQ(taken, std::string(BatchPipe::kBlock, 'a'));  // a block at a time
    writer.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(budget.used(), BatchPipe::kBlock);  // the new block's
  }
  EXPECT_EQ(budget.used(), 0u);  // given back with the pipe
}

}  // namespace
}  // namespace quillet::server
