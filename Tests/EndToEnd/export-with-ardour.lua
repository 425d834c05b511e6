-- Run by export-with-ardour through the host's script interpreter, one step in each run:
--   create FOLDER NAME SAMPLES TRACK=PLUGIN=FILE:CHANNELS...
--       a new project, the tracks' files on them, a plug-in of that kind on each track and the Master on the master bus
--   pass FOLDER NAME EXPORT_FOLDER SECONDS SAVE [SHOTS]
--       with the transport stopped there, an export of the whole project and a save: after a pause with SAVE "paused",
--       as soon as the export is over with "at-once"; with SHOTS, screenshots SHOTS-exported.png and SHOTS-paused.png
--       after the export and the pause, or SHOTS-saved.png after the save
--   exports FOLDER NAME EXPORT_FOLDER...
--       an export into each folder in turn, and no save
-- It prints "export done" or "export aborted" for each export, and "failed: WHY" when something else goes wrong.

local rate = 48000
local blockSize = 1024
local presetId = "9d2b7e1a-3c6f-4e58-b0a4-71c2e5f8d396" -- written by export-with-ardour
-- A user looks at the result before saving, while the host goes on calling the plug-ins where the transport stands;
-- or a script, or a user who is quick, saves as soon as the export's window closes.
local pauseSeconds = 2

local step, folder, name = arg[1], arg[2], arg[3]

local function fail(why)
    print("failed: " .. why)
    io.stdout:flush()
    os.exit(1)
end

local function readAll(path)
    local file = assert(io.open(path, "rb"))
    local text = file:read("a")
    file:close()
    return text
end

local function writeAll(path, text)
    local file = assert(io.open(path, "wb"))
    file:write(text)
    file:close()
end

local function save()
    Session:save_state("", false, false, false, false, false)
end

local function startEngine()
    local backend = AudioEngine:set_backend("None (Dummy)", "", "")
    if backend:isnil() then fail("no dummy audio backend") end
    backend:set_device_name("Silence")
    backend:set_sample_rate(rate)
    backend:set_buffer_size(blockSize)
    if AudioEngine:start(false) ~= 0 then fail("the audio engine did not start") end
end

local function open()
    if not load_session(folder, name) then fail("the project did not load") end
end

-- What the host's import does, written into the project file: this interpreter has no import of its own. Ardour
-- takes the files from the project's audio folder and reads one source for each channel.
local function placeFiles(tracks, samples)
    local path = folder .. "/" .. name .. ".ardour"
    local text = readAll(path)
    local nextId = 1000000000
    local sources = {}
    local count

    for _, track in ipairs(tracks) do
        local fileName = track.file:match("[^/]+$")
        writeAll(folder .. "/interchange/" .. name .. "/audiofiles/" .. fileName, readAll(track.file))

        local sourceIds = {}
        for channel = 0, track.channels - 1 do
            sources[#sources + 1] = string.format(
                '<Source name="%s" type="audio" flags="" id="%d" captured-for="" take-id="" channel="%d" origin="" gain="1"/>',
                fileName, nextId, channel)
            sourceIds[#sourceIds + 1] = string.format('source-%d="%d" master-source-%d="%d"', channel, nextId, channel,
                nextId)
            nextId = nextId + 1
        end

        local region = string.format(
            '<Region name="%s" start="a0" length="%s" position="a0" id="%d" type="audio" %s channels="%d"/>',
            track.name, Temporal.timecnt_t(samples):str(), nextId, table.concat(sourceIds, " "), track.channels)
        nextId = nextId + 1

        text, count = text:gsub('(<Playlist [^>]- name="' .. track.name .. '"[^>]-)/>',
            function(playlist) return playlist .. ">" .. region .. "</Playlist>" end)
        if count ~= 1 then fail("no playlist for " .. track.name) end
    end

    text, count = text:gsub("<Sources/>", function() return "<Sources>" .. table.concat(sources) .. "</Sources>" end)
    if count ~= 1 then fail("no sources in the project file") end

    local range = string.format(
        '<Locations><Location id="%d" name="session" start="a0" end="%s" flags="IsSessionRange" locked="0" timestamp="0" cue="0"/></Locations>',
        nextId, Temporal.timepos_t(samples):str())
    nextId = nextId + 1
    text, count = text:gsub("<Locations/>", function() return range end)
    if count ~= 1 then fail("no locations in the project file") end

    text = text:gsub('id%-counter="%d+"', 'id-counter="' .. nextId .. '"', 1)
    writeAll(path, text)
end

local function addPlugin(route, kind)
    local plugin = ARDOUR.LuaAPI.new_plugin(Session, "Orvo '" .. kind .. "' Audio Vantry", ARDOUR.PluginType.VST3, "")
    if plugin:isnil() then fail("the host does not know the " .. kind .. " plug-in") end
    if route:add_processor_by_index(plugin, 0, nil, true) ~= 0 then fail("the " .. kind .. " plug-in was refused") end
end

local function create(samples, trackArguments)
    local tracks = {}
    for _, argument in ipairs(trackArguments) do
        local trackName, kind, file, channels = argument:match("^([^=]+)=([^=]+)=(.+):(%d+)$")
        if not trackName then fail("a track is given as " .. argument) end
        tracks[#tracks + 1] = { name = trackName, kind = kind, file = file, channels = tonumber(channels) }
    end

    if not create_session(folder, name, rate) then fail("the project was not created") end
    for _, track in ipairs(tracks) do
        local made = Session:new_audio_track(track.channels, 2, nil, 1, track.name, ARDOUR.PresentationInfo.max_order,
            ARDOUR.TrackMode.Normal, true)
        if made:size() ~= 1 then fail("no track " .. track.name) end
    end
    save()
    close_session()

    placeFiles(tracks, samples)
    open()
    if Session:current_end_sample() ~= samples then fail("the project does not end after its files") end

    for _, track in ipairs(tracks) do
        local route = Session:route_by_name(track.name)
        if route:to_track():playlist():n_regions() ~= 1 then fail("no file on " .. track.name) end
        addPlugin(route, track.kind)
    end
    addPlugin(Session:master_out(), "Master")
    save()
    close_session()
end

-- The status window shows itself only while the host is the active application, which a window manager would say.
-- The plug-in puts its window on the screen from its own thread, so it may not be there yet.
local function activateOwnWindow()
    local pid = readAll("/proc/self/stat"):match("^%d+")
    local command = "for window in $(xwininfo -root -children | grep -o '^ *0x[0-9a-f]*'); do "
        .. "xprop -id $window _NET_WM_PID | grep -q ' = " .. pid .. "$' "
        .. "&& xprop -root -f _NET_ACTIVE_WINDOW 32c -set _NET_ACTIVE_WINDOW $window && exit 0; done; exit 1"
    for _ = 1, 500 do
        if os.execute(command) then return end
        ARDOUR.LuaAPI.usleep(10000)
    end
    fail("the plug-in put no window on the screen")
end

local function stopAt(seconds)
    local sample = math.floor(seconds * rate)
    Session:request_locate(sample, false, ARDOUR.LocateTransportDisposition.MustStop,
        ARDOUR.TransportRequestSource.TRS_UI)
    for _ = 1, 1000 do
        if Session:transport_sample() == sample then return end
        ARDOUR.LuaAPI.usleep(10000)
    end
    fail("the transport did not move to " .. seconds .. " s")
end

local function export(exportFolder)
    local exporter = Session:simple_export()
    if not exporter:set_preset(presetId) then fail("the host does not know the export preset") end
    exporter:set_folder(exportFolder)
    exporter:set_name(name)
    exporter:set_range(Session:current_start_sample(), Session:current_end_sample())
    if not exporter:check_outputs() then fail("the project has no outputs to export") end
    local done = exporter:run_export()
    print(done and "export done" or "export aborted")
    io.stdout:flush()
    return done
end

startEngine()

if step == "create" then
    create(tonumber(arg[4]), { table.unpack(arg, 5) })
elseif step == "pass" then
    local saving, shots = arg[6], arg[7]
    if saving ~= "paused" and saving ~= "at-once" then fail("no way of saving called " .. tostring(saving)) end
    local function shoot(when)
        if shots then os.execute("import -window root '" .. shots .. "-" .. when .. ".png'") end
    end
    open()
    stopAt(tonumber(arg[5]))
    if shots then activateOwnWindow() end
    -- A pass whose export aborted is run again from the same saved project.
    if export(arg[4]) then
        if saving == "at-once" then
            save()
            shoot("saved")
        else
            shoot("exported")
            sleep(pauseSeconds)
            shoot("paused")
            save()
        end
    end
    close_session()
elseif step == "exports" then
    open()
    for index = 4, #arg do
        if not export(arg[index]) then break end
    end
    close_session()
else
    fail("unknown step " .. tostring(step))
end
