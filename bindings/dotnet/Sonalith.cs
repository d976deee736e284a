// Sonalith.cs -- .NET access to Sonalith, the library that reads XML audio
// tuning files and hands their contents to a host program as text. Add this
// one file to a project (.NET Framework, .NET or Mono) and ship the library
// beside the program: Sonalith.dll on Windows, libsonalith.so.1 on Linux.
//
//     using (var file = Sonalith.TuningFile.Open("tuning.xml")) {
//         Console.WriteLine(file.Settings());
//         Console.WriteLine(file.Tuning("speaker", "", "", "", "music"));
//     }
//     Console.WriteLine(Sonalith.TuningFile.FormatVersion("tuning.xml"));
//
// Paths and criteria are passed as UTF-8; the texts come back decoded from
// UTF-8 (a byte that is not part of a valid sequence becomes U+FFFD), lines
// separated by CR LF, no line break after the last line. A null text of the
// library is null here.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.InteropServices;
using System.Text;

namespace Sonalith {

/// <summary>The handle of an open tuning file, released by CloseTuningFile
/// once: when disposed, or when collected. While a call uses it the runtime
/// holds it, so that a Dispose on another thread waits for the call.</summary>
public sealed class TuningFileHandle : SafeHandle {
    public TuningFileHandle() : base(IntPtr.Zero, true) {}

    public override bool IsInvalid {
        get { return handle == IntPtr.Zero; }
    }

    protected override bool ReleaseHandle() {
        Native.CloseTuningFile(handle);
        return true;
    }
}

/// <summary>The seven functions, bound to the library's name on the platform
/// the program runs on. Texts are IntPtr, never string: the marshaller would
/// release a returned string with its own allocator, and only FreeBuffer may
/// release them.</summary>
public static class Native {
    public delegate TuningFileHandle OpenFunction(byte[] path);
    public delegate void CloseFunction(IntPtr handle);
    public delegate void FreeFunction(IntPtr text);
    public delegate void FormatVersionFunction(byte[] path, byte[] buffer, int size);
    public delegate void BrandAndModelFunction(byte[] path, byte[] brand, int brandSize,
                                               byte[] model, int modelSize);
    public delegate IntPtr SettingsFunction(TuningFileHandle handle);
    public delegate IntPtr TuningFunction(TuningFileHandle handle, byte[] endpointType,
                                          byte[] operatingMode, byte[] brand, byte[] model,
                                          byte[] profile);

    public static readonly OpenFunction OpenTuningFile;
    public static readonly CloseFunction CloseTuningFile;
    public static readonly FreeFunction FreeBuffer;
    public static readonly FormatVersionFunction GetFormatVersion;
    public static readonly BrandAndModelFunction GetBrandAndModel;
    public static readonly SettingsFunction ParseSettings;
    public static readonly TuningFunction ParseTuningData;

    /// <summary>The library's file name here: "Sonalith" (Sonalith.dll) on
    /// Windows, "libsonalith.so.1" elsewhere.</summary>
    public static readonly string LibraryName;

    static Native() {
        if (Path.DirectorySeparatorChar == '\\') {
            LibraryName = Windows.Name;
            OpenTuningFile = Windows.OpenTuningFile;
            CloseTuningFile = Windows.CloseTuningFile;
            FreeBuffer = Windows.FreeBuffer;
            GetFormatVersion = Windows.GetFormatVersion;
            GetBrandAndModel = Windows.GetBrandAndModel;
            ParseSettings = Windows.ParseSettings;
            ParseTuningData = Windows.ParseTuningData;
        } else {
            LibraryName = Unix.Name;
            OpenTuningFile = Unix.OpenTuningFile;
            CloseTuningFile = Unix.CloseTuningFile;
            FreeBuffer = Unix.FreeBuffer;
            GetFormatVersion = Unix.GetFormatVersion;
            GetBrandAndModel = Unix.GetBrandAndModel;
            ParseSettings = Unix.ParseSettings;
            ParseTuningData = Unix.ParseTuningData;
        }
    }

    // The same declarations under each platform's name of the library.
    private static class Windows {
        public const string Name = "Sonalith";
        [DllImport(Name, CallingConvention = CallingConvention.Cdecl)]
        public static extern TuningFileHandle OpenTuningFile(byte[] path);
        [DllImport(Name, CallingConvention = CallingConvention.Cdecl)]
        public static extern void CloseTuningFile(IntPtr handle);
        [DllImport(Name, CallingConvention = CallingConvention.Cdecl)]
        public static extern void FreeBuffer(IntPtr text);
        [DllImport(Name, CallingConvention = CallingConvention.Cdecl)]
        public static extern void GetFormatVersion(byte[] path, [Out] byte[] buffer, int size);
        [DllImport(Name, CallingConvention = CallingConvention.Cdecl)]
        public static extern void GetBrandAndModel(byte[] path, [Out] byte[] brand, int brandSize,
                                                   [Out] byte[] model, int modelSize);
        [DllImport(Name, CallingConvention = CallingConvention.Cdecl)]
        public static extern IntPtr ParseSettings(TuningFileHandle handle);
        [DllImport(Name, CallingConvention = CallingConvention.Cdecl)]
        public static extern IntPtr ParseTuningData(TuningFileHandle handle, byte[] endpointType,
                                                    byte[] operatingMode, byte[] brand,
                                                    byte[] model, byte[] profile);
    }

    private static class Unix {
        public const string Name = "libsonalith.so.1";
        [DllImport(Name, CallingConvention = CallingConvention.Cdecl)]
        public static extern TuningFileHandle OpenTuningFile(byte[] path);
        [DllImport(Name, CallingConvention = CallingConvention.Cdecl)]
        public static extern void CloseTuningFile(IntPtr handle);
        [DllImport(Name, CallingConvention = CallingConvention.Cdecl)]
        public static extern void FreeBuffer(IntPtr text);
        [DllImport(Name, CallingConvention = CallingConvention.Cdecl)]
        public static extern void GetFormatVersion(byte[] path, [Out] byte[] buffer, int size);
        [DllImport(Name, CallingConvention = CallingConvention.Cdecl)]
        public static extern void GetBrandAndModel(byte[] path, [Out] byte[] brand, int brandSize,
                                                   [Out] byte[] model, int modelSize);
        [DllImport(Name, CallingConvention = CallingConvention.Cdecl)]
        public static extern IntPtr ParseSettings(TuningFileHandle handle);
        [DllImport(Name, CallingConvention = CallingConvention.Cdecl)]
        public static extern IntPtr ParseTuningData(TuningFileHandle handle, byte[] endpointType,
                                                    byte[] operatingMode, byte[] brand,
                                                    byte[] model, byte[] profile);
    }

    /// <summary>A string as the library takes it: UTF-8 with a NUL.</summary>
    public static byte[] Utf8(string text) {
        if (text == null)
            throw new ArgumentNullException("text");
        if (text.IndexOf('\0') >= 0)
            throw new ArgumentException("a string passed to Sonalith cannot hold a NUL");
        byte[] bytes = new byte[Encoding.UTF8.GetByteCount(text) + 1];
        Encoding.UTF8.GetBytes(text, 0, text.Length, bytes, 0);
        return bytes;
    }

    /// <summary>A returned text, released with FreeBuffer; null for null.</summary>
    public static string TakeText(IntPtr text) {
        if (text == IntPtr.Zero)
            return null;
        try {
            int length = 0;
            while (Marshal.ReadByte(text, length) != 0)
                ++length;
            byte[] bytes = new byte[length];
            Marshal.Copy(text, bytes, 0, length);
            return Encoding.UTF8.GetString(bytes);
        } finally {
            FreeBuffer(text);
        }
    }
}

/// <summary>The library's failure to open a tuning file: missing, not a
/// regular file, unreadable, or not well-formed enough to read.</summary>
public sealed class TuningFileException : IOException {
    public TuningFileException(string path)
        : base("cannot open or parse the tuning file '" + path + "'") {}
}

/// <summary>An open tuning file. Threads may call Settings and Tuning on one
/// TuningFile at once; Dispose releases it after the calls in progress, and
/// any call after it throws ObjectDisposedException.</summary>
public sealed class TuningFile : IDisposable {
    private readonly TuningFileHandle handle;

    private TuningFile(TuningFileHandle handle) {
        this.handle = handle;
    }

    /// <summary>Opens and parses a tuning file (OpenTuningFile).</summary>
    /// <exception cref="TuningFileException">The library gave no handle.</exception>
    public static TuningFile Open(string path) {
        TuningFileHandle handle = Native.OpenTuningFile(Native.Utf8(path));
        if (handle.IsInvalid)
            throw new TuningFileException(path);
        return new TuningFile(handle);
    }

    public void Dispose() {
        handle.Dispose();
    }

    private TuningFileHandle Handle {
        get {
            if (handle.IsClosed)
                throw new ObjectDisposedException("TuningFile");
            return handle;
        }
    }

    /// <summary>The settings as text (ParseSettings); empty when the file has
    /// none, null when its root is not device_data.</summary>
    public string Settings() {
        return Native.TakeText(Native.ParseSettings(Handle));
    }

    /// <summary>Settings() as name to value; a later entry of a name replaces
    /// an earlier one. Null where Settings() is.</summary>
    public IDictionary<string, string> SettingsDictionary() {
        string text = Settings();
        if (text == null)
            return null;
        var entries = new Dictionary<string, string>();
        foreach (string line in text.Split(new[] { "\r\n" }, StringSplitOptions.RemoveEmptyEntries)) {
            int equals = line.IndexOf('=');
            if (equals < 0)
                entries[line] = "";
            else
                entries[line.Substring(0, equals)] = line.Substring(equals + 1);
        }
        return entries;
    }

    /// <summary>The tuning text of the first endpoint and profile that fit
    /// (ParseTuningData); an empty operating mode, brand or model fits any.
    /// Null when nothing fits, or the file lacks a constant it needs.</summary>
    public string Tuning(string endpointType, string operatingMode, string brand, string model,
                         string profile) {
        return Native.TakeText(Native.ParseTuningData(
            Handle, Native.Utf8(endpointType), Native.Utf8(operatingMode), Native.Utf8(brand),
            Native.Utf8(model), Native.Utf8(profile)));
    }

    /// <summary>The format version (GetFormatVersion); null when the file does
    /// not open, its root is not device_data, or it has no such value.</summary>
    public static string FormatVersion(string path) {
        string[] values = Query(path, 1, (bytes, buffers) =>
            Native.GetFormatVersion(bytes, buffers[0], buffers[0].Length));
        return values[0];
    }

    /// <summary>The first endpoint's brand and model (GetBrandAndModel); each
    /// null when the library writes nothing for it.</summary>
    public static void BrandAndModel(string path, out string brand, out string model) {
        string[] values = Query(path, 2, (bytes, buffers) =>
            Native.GetBrandAndModel(bytes, buffers[0], buffers[0].Length, buffers[1],
                                    buffers[1].Length));
        brand = values[0];
        model = values[1];
    }

    private const int FirstBufferSize = 256;

    // Asks a header query with buffers until each value fits. A buffer the
    // call does not write keeps its filling, which holds no NUL, and gives
    // null. An empty result is an empty value or one too long for the buffer:
    // it is asked again with a buffer larger than the file.
    private static string[] Query(string path, int count, Action<byte[], byte[][]> ask) {
        byte[] bytes = Native.Utf8(path);
        var sizes = new int[count];
        var values = new string[count];
        var pending = new List<int>();
        for (int index = 0; index < count; ++index) {
            sizes[index] = FirstBufferSize;
            pending.Add(index);
        }
        while (pending.Count > 0) {
            var buffers = new byte[count][];
            for (int index = 0; index < count; ++index) {
                buffers[index] = new byte[sizes[index]];
                for (int at = 0; at < sizes[index]; ++at)
                    buffers[index][at] = 1;
            }
            ask(bytes, buffers);
            var retry = new List<int>();
            foreach (int index in pending) {
                int end = Array.IndexOf(buffers[index], (byte)0);
                long fileSize = FileSize(path);
                if (end < 0)
                    values[index] = null;
                else if (end > 0 || sizes[index] > fileSize || sizes[index] == int.MaxValue)
                    values[index] = Encoding.UTF8.GetString(buffers[index], 0, end);
                else {
                    sizes[index] = (int)Math.Min(fileSize + 1, int.MaxValue);
                    retry.Add(index);
                }
            }
            pending = retry;
        }
        return values;
    }

    private static long FileSize(string path) {
        try {
            return new FileInfo(path).Length;
        } catch (Exception) {
            return 0;
        }
    }
}

}  // namespace Sonalith
