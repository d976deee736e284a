// The .NET binding against the shared library (the stage that runs it puts
// the fresh build's on the loader's path):
//   mono SonalithTests.exe ROOT     ROOT: the project, for examples/tuning.xml
// Prints a line per failed check and ends with "N passed, N failed".
using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using System.Threading;

namespace Sonalith.Tests {

public static class SonalithTests {
    private const string Music =
        "frequency=48000\r\n\r\n[tuning-cp] :\r\nloudness=-23\r\nlimiter=-1.0\r\n" +
        "eq_low=[freq:80][gain:4][q:0.7]\r\neq_high=[freq:9000][gain:1.5][q:0.9]\r\n\r\n" +
        "[tuning-vlldp] :\r\nvirtualizer=wide\r\ncrossover=120";

    private static int passed;
    private static int failed;
    private static string scratch;

    private static void Check(string name, bool condition) {
        if (condition) {
            ++passed;
        } else {
            ++failed;
            Console.WriteLine("FAILED: " + name);
        }
    }

    private static void Same(string name, string actual, string expected) {
        Check(name + ": got " + (actual == null ? "null" : "\"" + actual + "\""), actual == expected);
    }

    private static bool Throws<T>(Action action) where T : Exception {
        try {
            action();
        } catch (T) {
            return true;
        }
        return false;
    }

    private static string Write(string name, string content) {
        string path = Path.Combine(scratch, name);
        File.WriteAllBytes(path, Encoding.UTF8.GetBytes(content));
        return path;
    }

    private static void Example(string example) {
        using (TuningFile file = TuningFile.Open(example)) {
            Same("settings", file.Settings(),
                 "default_profile=music\r\nauto_volume=on\r\nstandby_minutes=20\r\nremote_learning=off");
            IDictionary<string, string> settings = file.SettingsDictionary();
            Check("settings dictionary", settings.Count == 4 && settings["auto_volume"] == "on" &&
                                             settings["remote_learning"] == "off");
            Same("tuning", file.Tuning("speaker", "", "", "", "music"), Music);
            Same("tuning by every criterion", file.Tuning("speaker", "stereo", "Tarnwick", "TW-410", "music"),
                 Music);
            Same("no profile fits", file.Tuning("headphone", "", "", "", "movie"), null);
            Same("comparisons are exact", file.Tuning("Speaker", "", "", "", "music"), null);
        }
        Same("format version", TuningFile.FormatVersion(example), "2.1");
        string brand, model;
        TuningFile.BrandAndModel(example, out brand, out model);
        Same("brand", brand, "Tarnwick");
        Same("model", model, "TW-410");
    }

    private static void Failures() {
        Check("a missing file does not open",
              Throws<TuningFileException>(() => TuningFile.Open(Path.Combine(scratch, "missing.xml"))));
        Check("a directory does not open", Throws<TuningFileException>(() => TuningFile.Open(scratch)));
        Check("a NUL in a path is refused", Throws<ArgumentException>(() => TuningFile.Open("a\0b")));
        string other = Write("other.xml", "<other><xml_version value=\"1\"/></other>");
        using (TuningFile file = TuningFile.Open(other)) {
            Same("settings of another root", file.Settings(), null);
            Check("its settings dictionary", file.SettingsDictionary() == null);
        }
        Same("format version of another root", TuningFile.FormatVersion(other), null);
        Same("format version of a missing file",
             TuningFile.FormatVersion(Path.Combine(scratch, "missing.xml")), null);
    }

    private static void HeaderValues() {
        string[][] cases = {
            new[] { "value=\"3.0\"", "3.0" },
            new[] { "value=\"\"", "" },
            new[] { "", null },
            new[] { "value=\"" + new string('v', 5000) + "\"", new string('v', 5000) },
            new[] { "value=\"caf\u00e9 \u4e2d\"", "caf\u00e9 \u4e2d" },
        };
        foreach (string[] row in cases) {
            string path = Write("header.xml", "<device_data><xml_version " + row[0] +
                                                  "/><endpoint brand=\"" + new string('b', 300) +
                                                  "\"/></device_data>");
            Same("format version of <xml_version " + row[0].Length + " bytes>",
                 TuningFile.FormatVersion(path), row[1]);
            string brand, model;
            TuningFile.BrandAndModel(path, out brand, out model);
            Same("a brand longer than the first buffer", brand, new string('b', 300));
            Same("no model", model, null);
        }
    }

    private static void Paths() {
        string directory = Path.Combine(scratch, "T\u00f6n \u00e9t\u00e9");
        Directory.CreateDirectory(directory);
        string path = Path.Combine(directory, "tuning.xml");
        File.WriteAllText(path, "<device_data><xml_version value=\"9\"/></device_data>");
        Same("a path in UTF-8", TuningFile.FormatVersion(path), "9");
        using (TuningFile file = TuningFile.Open(path))
            Same("settings through a UTF-8 path", file.Settings(), "");
    }

    private static void Lifetime(string example) {
        TuningFile file = TuningFile.Open(example);
        file.Dispose();
        file.Dispose();
        Check("used after Dispose", Throws<ObjectDisposedException>(() => file.Settings()));
        Check("tuning after Dispose",
              Throws<ObjectDisposedException>(() => file.Tuning("speaker", "", "", "", "music")));

        // Threads render at once; a Dispose among them waits for the calls in
        // progress, and each call gives the whole text or refuses.
        file = TuningFile.Open(example);
        int wrong = 0;
        var threads = new List<Thread>();
        for (int thread = 0; thread < 8; ++thread) {
            threads.Add(new Thread(() => {
                for (int call = 0; call < 300; ++call) {
                    try {
                        if (file.Tuning("speaker", "", "", "", "music") != Music)
                            Interlocked.Increment(ref wrong);
                    } catch (ObjectDisposedException) {
                    }
                }
            }));
        }
        foreach (Thread thread in threads)
            thread.Start();
        Thread.Sleep(5);
        file.Dispose();
        foreach (Thread thread in threads)
            thread.Join();
        Check("every concurrent call gave the whole text or refused", wrong == 0);
    }

    public static int Main(string[] arguments) {
        string example = Path.Combine(arguments[0], "examples", "tuning.xml");
        scratch = Path.Combine(Path.GetTempPath(), "sonalith-dotnet-" + Guid.NewGuid());
        Directory.CreateDirectory(scratch);
        try {
            Same("library name", Native.LibraryName, "libsonalith.so.1");
            Example(example);
            Failures();
            HeaderValues();
            Paths();
            Lifetime(example);
        } finally {
            Directory.Delete(scratch, true);
        }
        Console.WriteLine(passed + " passed, " + failed + " failed");
        return failed == 0 ? 0 : 1;
    }
}

}  // namespace Sonalith.Tests
