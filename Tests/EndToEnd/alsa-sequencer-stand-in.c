// A sequencer for Qtractor on a machine without /dev/snd/seq, loaded before the system's sound library: Qtractor does
// not start its engine, and so never loads a plug-in, without a sequencer client. This one has no other clients, sends
// nothing anywhere and never delivers an event, which is all that a session of audio tracks needs.
//
// Only the calls that Qtractor makes are here. The handle and the information records are this file's own: Qtractor
// allocates the records by the sizes given here, and reads back what it set in them. The rest is opaque.

#include <errno.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

// What the host holds as its sequencer handle. It is zeroed when opened, so port and queue numbers
// both start at 0.
typedef struct
{
    int wakeUp[2]; // a pipe that is never written to, which Qtractor's threads wait on for events
    // Only ever counts up. Deleting a port or freeing a queue gives no number back, so none is
    // used twice within one handle.
    int nextPort;
    int nextQueue;
} Sequencer;

// Laid over the start of a record that the caller allocated. Only these bytes are read or written
// here.
typedef struct
{
    int client;
} ClientInfo;

typedef struct
{
    int client;
    int port;
} PortInfo;

// The two halves of the skew ratio are kept, since the host reads them back. Tempo and resolution
// have no place here.
typedef struct
{
    unsigned int skew;
    unsigned int skewBase;
} QueueTempo;

// Stands for the record types whose contents are never looked at, so that a pointer to any of them
// is accepted.
typedef void Opaque;

enum
{
    ownClientId = 128,  // the first id that the kernel's sequencer gives a user's client
    // Must stay at least as large as the biggest struct above, or filling in a record would write
    // past the caller's memory.
    recordSize = 256,   // room for each of the records below
    skewBase = 0x10000, // tempo skew is a fixed-point ratio to this
};

// Follows the library's convention of 0 for success and a negative error code otherwise. The
// handle is stored only once everything in it is ready, so a failed call leaves the caller's
// pointer as it was.
int snd_seq_open (Sequencer** sequencer, const char* name, int streams, int mode)
{
    (void) name, (void) streams, (void) mode;
    Sequencer* opened = calloc (1, sizeof *opened);
    if (opened == NULL)
        return -ENOMEM;
    // Both ends stay open until the handle is closed. Without the write end, poll would report a
    // hang-up on the read end and wake the waiting threads again and again.
    if (pipe (opened->wakeUp) != 0)
    {
        free (opened);
        return -errno;
    }
    *sequencer = opened;
    return 0;
}

// Ends the life of the handle and its pipe. No thread may still be polling the descriptor or using
// the handle.
int snd_seq_close (Sequencer* sequencer)
{
    close (sequencer->wakeUp[0]);
    close (sequencer->wakeUp[1]);
    free (sequencer);
    return 0;
}

int snd_seq_set_client_name (Sequencer* sequencer, const char* name)
{
    (void) sequencer, (void) name;
    return 0;
}

int snd_seq_client_id (Sequencer* sequencer)
{
    (void) sequencer;
    return ownClientId;
}

// The caller sizes its array by this, so it must agree with the number that the next function
// fills in.
int snd_seq_poll_descriptors_count (Sequencer* sequencer, short events)
{
    (void) sequencer, (void) events;
    return 1;
}

// Returns how many entries were filled, which is 0 when there is no room. As nothing is written to
// the pipe, a poll on this entry ends by its timeout.
int snd_seq_poll_descriptors (Sequencer* sequencer, struct pollfd* descriptors, unsigned int space, short events)
{
    if (space < 1)
        return 0;
    descriptors[0].fd = sequencer->wakeUp[0];
    descriptors[0].events = events;
    descriptors[0].revents = 0;
    return 1;
}

// Answers as a non-blocking sequencer with an empty queue does. The event is set to null as well,
// so no caller is left with a stale pointer.
int snd_seq_event_input (Sequencer* sequencer, Opaque** event)
{
    (void) sequencer;
    *event = NULL;
    return -EAGAIN;
}

// Zero ends a loop that reads for as long as input is pending.
int snd_seq_event_input_pending (Sequencer* sequencer, int fetch)
{
    (void) sequencer, (void) fetch;
    return 0;
}

// The event is dropped and success reported. Nothing is buffered, so draining or dropping the
// output later has nothing to do.
int snd_seq_event_output (Sequencer* sequencer, Opaque* event)
{
    (void) sequencer, (void) event;
    return 0;
}

int snd_seq_event_output_direct (Sequencer* sequencer, Opaque* event)
{
    (void) sequencer, (void) event;
    return 0;
}

int snd_seq_drain_output (Sequencer* sequencer)
{
    (void) sequencer;
    return 0;
}

int snd_seq_drop_input (Sequencer* sequencer)
{
    (void) sequencer;
    return 0;
}

int snd_seq_drop_output (Sequencer* sequencer)
{
    (void) sequencer;
    return 0;
}

// No event is ever handed out by the input call, so there is no memory to give back.
int snd_seq_free_event (Opaque* event)
{
    (void) event;
    return 0;
}

int snd_seq_remove_events (Sequencer* sequencer, Opaque* which)
{
    (void) sequencer, (void) which;
    return 0;
}

// Ports and subscriptions

int snd_seq_create_simple_port (Sequencer* sequencer, const char* name, unsigned int capabilities, unsigned int type)
{
    (void) name, (void) capabilities, (void) type;
    // The first port is 0, the next 1. The name and capabilities are not kept, so the getters
    // further down answer with constants.
    return sequencer->nextPort++;
}

int snd_seq_delete_simple_port (Sequencer* sequencer, int port)
{
    (void) sequencer, (void) port;
    return 0;
}

// Any port number is accepted, whether or not it was created. The record is filled with this
// client's id and that number, which the port getter then returns.
int snd_seq_get_port_info (Sequencer* sequencer, int port, PortInfo* info)
{
    (void) sequencer;
    info->client = ownClientId;
    info->port = port;
    return 0;
}

// Accepted but not stored: a later get_port_info shows nothing of the change.
int snd_seq_set_port_info (Sequencer* sequencer, int port, PortInfo* info)
{
    (void) sequencer, (void) port, (void) info;
    return 0;
}

// Fails even for this client's own ports. Only get_port_info knows those.
int snd_seq_get_any_port_info (Sequencer* sequencer, int client, int port, PortInfo* info)
{
    (void) sequencer, (void) client, (void) port, (void) info;
    return -ENOENT;
}

int snd_seq_get_any_client_info (Sequencer* sequencer, int client, ClientInfo* info)
{
    (void) sequencer, (void) client, (void) info;
    return -ENOENT;
}

// An error at the first step ends the host's walk through the clients, so its lists stay empty.
// The same goes for ports and subscribers below.
int snd_seq_query_next_client (Sequencer* sequencer, ClientInfo* info)
{
    (void) sequencer, (void) info;
    return -ENOENT;
}

int snd_seq_query_next_port (Sequencer* sequencer, PortInfo* info)
{
    (void) sequencer, (void) info;
    return -ENOENT;
}

int snd_seq_query_port_subscribers (Sequencer* sequencer, Opaque* query)
{
    (void) sequencer, (void) query;
    return -ENOENT;
}

// Unlike the setters, this fails: with no other client there is nothing to connect to, and success
// would claim a connection that does not exist.
int snd_seq_subscribe_port (Sequencer* sequencer, Opaque* subscription)
{
    (void) sequencer, (void) subscription;
    return -ENOENT;
}

int snd_seq_unsubscribe_port (Sequencer* sequencer, Opaque* subscription)
{
    (void) sequencer, (void) subscription;
    return -ENOENT;
}

// Queues

int snd_seq_alloc_queue (Sequencer* sequencer)
{
    // Numbered from 0, separately from the ports.
    return sequencer->nextQueue++;
}

int snd_seq_free_queue (Sequencer* sequencer, int queue)
{
    (void) sequencer, (void) queue;
    return 0;
}

// The library's calls to start, stop or continue a queue are macros around this one, so they all
// succeed without effect.
int snd_seq_control_queue (Sequencer* sequencer, int queue, int type, int value, Opaque* event)
{
    (void) sequencer, (void) queue, (void) type, (void) value, (void) event;
    return 0;
}

// The record stays as the caller left it. The only field that can be asked for is the tick time,
// which is a constant 0.
int snd_seq_get_queue_status (Sequencer* sequencer, int queue, Opaque* status)
{
    (void) sequencer, (void) queue, (void) status;
    return 0;
}

// Gives a ratio of 0x10000 / 0x10000 = 1, normal speed, whatever was set before, because
// set_queue_tempo keeps nothing.
int snd_seq_get_queue_tempo (Sequencer* sequencer, int queue, QueueTempo* tempo)
{
    (void) sequencer, (void) queue;
    tempo->skew = skewBase;
    tempo->skewBase = skewBase;
    return 0;
}

int snd_seq_set_queue_tempo (Sequencer* sequencer, int queue, QueueTempo* tempo)
{
    (void) sequencer, (void) queue, (void) tempo;
    return 0;
}

int snd_seq_set_queue_timer (Sequencer* sequencer, int queue, Opaque* timer)
{
    (void) sequencer, (void) queue, (void) timer;
    return 0;
}

// The records' sizes and fields

size_t snd_seq_client_info_sizeof (void)
{
    // The library's alloca macros ask for this size, then reserve and clear that much on the
    // caller's stack. The host's records therefore start zeroed and are large enough for the
    // structs above.
    return recordSize;
}
size_t snd_seq_port_info_sizeof (void)
{
    return recordSize;
}
size_t snd_seq_port_subscribe_sizeof (void)
{
    // Nothing here reads or writes this record, nor the others below without a struct, so the size
    // only has to be a plausible one.
    return recordSize;
}
size_t snd_seq_query_subscribe_sizeof (void)
{
    return recordSize;
}
size_t snd_seq_queue_status_sizeof (void)
{
    return recordSize;
}
size_t snd_seq_queue_tempo_sizeof (void)
{
    return recordSize;
}
size_t snd_seq_queue_timer_sizeof (void)
{
    return recordSize;
}
size_t snd_seq_remove_events_sizeof (void)
{
    return recordSize;
}

int snd_seq_client_info_get_client (const ClientInfo* info)
{
    return info->client;
}
void snd_seq_client_info_set_client (ClientInfo* info, int client)
{
    info->client = client;
}
// A literal with static lifetime: never null, and not for the caller to free or change.
const char* snd_seq_client_info_get_name (const ClientInfo* info)
{
    (void) info;
    return "";
}

int snd_seq_port_info_get_port (const PortInfo* info)
{
    return info->port;
}
void snd_seq_port_info_set_port (PortInfo* info, int port)
{
    info->port = port;
}
void snd_seq_port_info_set_client (PortInfo* info, int client)
{
    info->client = client;
}
// No capability bits, so a host that filters ports by what they can do passes over this one.
unsigned int snd_seq_port_info_get_capability (const PortInfo* info)
{
    (void) info;
    return 0;
}
const char* snd_seq_port_info_get_name (const PortInfo* info)
{
    (void) info;
    return "";
}
// Time stamps concern delivered events, and there are none, so these three settings are dropped.
void snd_seq_port_info_set_timestamping (PortInfo* info, int enable)
{
    (void) info, (void) enable;
}
void snd_seq_port_info_set_timestamp_real (PortInfo* info, int realTime)
{
    (void) info, (void) realTime;
}
void snd_seq_port_info_set_timestamp_queue (PortInfo* info, int queue)
{
    (void) info, (void) queue;
}

// Sender and destination need not be kept, since subscribing fails whatever they are.
void snd_seq_port_subscribe_set_sender (Opaque* subscription, const Opaque* address)
{
    (void) subscription, (void) address;
}
void snd_seq_port_subscribe_set_dest (Opaque* subscription, const Opaque* address)
{
    (void) subscription, (void) address;
}

// The record stands in for the address inside it. That gives a valid pointer into the caller's own
// memory, which lives as long as the query does.
const Opaque* snd_seq_query_subscribe_get_addr (const Opaque* query)
{
    return query;
}
// Setting the index has no effect on this. A loop that steps through subscribers still ends,
// because the query itself returns an error.
int snd_seq_query_subscribe_get_index (const Opaque* query)
{
    (void) query;
    return 0;
}
void snd_seq_query_subscribe_set_index (Opaque* query, unsigned int index)
{
    (void) query, (void) index;
}
void snd_seq_query_subscribe_set_root (Opaque* query, const Opaque* address)
{
    (void) query, (void) address;
}
void snd_seq_query_subscribe_set_type (Opaque* query, int type)
{
    (void) query, (void) type;
}

unsigned int snd_seq_queue_status_get_tick_time (const Opaque* status)
{
    (void) status;
    return 0;
}

unsigned int snd_seq_queue_tempo_get_skew (const QueueTempo* tempo)
{
    return tempo->skew;
}
unsigned int snd_seq_queue_tempo_get_skew_base (const QueueTempo* tempo)
{
    return tempo->skewBase;
}
// Changes the caller's record only. The skew can be read back from there, but not from the queue.
void snd_seq_queue_tempo_set_skew (QueueTempo* tempo, unsigned int skew)
{
    tempo->skew = skew;
}
// No queue runs, so tempo and resolution have nothing to drive.
void snd_seq_queue_tempo_set_tempo (QueueTempo* tempo, unsigned int tempoInMicroseconds)
{
    (void) tempo, (void) tempoInMicroseconds;
}
void snd_seq_queue_tempo_set_ppq (QueueTempo* tempo, int ppq)
{
    (void) tempo, (void) ppq;
}

void snd_seq_queue_timer_set_type (Opaque* timer, int type)
{
    (void) timer, (void) type;
}
void snd_seq_queue_timer_set_id (Opaque* timer, const Opaque* id)
{
    (void) timer, (void) id;
}

// The filters for removing events are ignored, as there are no stored events to choose from.
void snd_seq_remove_events_set_condition (Opaque* which, unsigned int flags)
{
    (void) which, (void) flags;
}
void snd_seq_remove_events_set_queue (Opaque* which, int queue)
{
    (void) which, (void) queue;
}
void snd_seq_remove_events_set_channel (Opaque* which, int channel)
{
    (void) which, (void) channel;
}
void snd_seq_remove_events_set_tag (Opaque* which, int tag)
{
    (void) which, (void) tag;
}
void snd_seq_remove_events_set_time (Opaque* which, const Opaque* time)
{
    (void) which, (void) time;
}
